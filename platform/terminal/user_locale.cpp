// The locale step. The own UTF-8 conversion needs nothing of the C library: the terminal
// output encodes its glyphs itself whenever the terminal is to get UTF-8.
//
// Convention: like the locale itself, the switch to the own conversion is process-wide
// state, set once at start.
#include "platform/terminal/user_locale.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace terminal {
namespace {

bool own_utf8 = false;

// The setting that decides the character type, as setlocale reads them.
std::string_view CharacterTypeSetting() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return {};
}

bool LocaleCodeSetIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

bool NamesUtf8(std::string_view locale_name) {
  const std::size_t dot = locale_name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string codeset;
  for (const char c : locale_name.substr(dot + 1)) {
    if (c == '@') break;
    if (c != '-') codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return codeset == "utf8";
}

// Only the character type is taken: it is all the terminal's glyphs ask of the locale, and
// each further category would be a file of its own to read at every start.
void TakeUserLocale() {
  if (std::setlocale(LC_CTYPE, "") != nullptr || !NamesUtf8(CharacterTypeSetting())) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) return;
  own_utf8 = true;
}

bool SpeaksUtf8() { return own_utf8 || LocaleCodeSetIsUtf8(); }

}  // namespace terminal
