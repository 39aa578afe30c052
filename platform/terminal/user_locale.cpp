// The locale step and the own UTF-8 conversion. The link of the viewer wraps wcwidth, wcrtomb
// and wctob (ld --wrap): every call of them, in ncurses and in this program, comes here first
// and goes on to the C library's own unless the own conversion was switched on.
//
// Convention: like the locale itself, the switch is process-wide state, set once at start.
#include "platform/terminal/user_locale.h"

#include <langinfo.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/code_page_437.h"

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
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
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

void TakeUserLocale() {
  if (std::setlocale(LC_ALL, "") != nullptr) return;
  // One missing category fails them all: keep what can be had, then mend the character type.
  for (const int category : {LC_COLLATE, LC_MESSAGES, LC_MONETARY, LC_NUMERIC, LC_TIME}) {
    std::setlocale(category, "");
  }
  if (std::setlocale(LC_CTYPE, "") != nullptr || !NamesUtf8(CharacterTypeSetting())) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) return;
#ifdef NOLVEX_OWN_UTF8_REACHES_NCURSES
  own_utf8 = true;
#endif
}

bool SpeaksUtf8() { return own_utf8 || LocaleCodeSetIsUtf8(); }

}  // namespace terminal

// The wrapped functions, under the names ld --wrap gives them.
extern "C" {

int __real_wcwidth(wchar_t character);
std::size_t __real_wcrtomb(char* bytes, wchar_t character, std::mbstate_t* state);
int __real_wctob(wint_t character);

// What the program draws: one column for every printable character, none for U+0000.
int __wrap_wcwidth(wchar_t character) {
  if (!terminal::own_utf8) return __real_wcwidth(character);
  if (character == 0) return 0;
  if (character < 0x20 || (character >= 0x7F && character < 0xA0)) return -1;
  if ((character >= 0xD800 && character < 0xE000) || character > 0x10FFFF) return -1;
  return 1;
}

std::size_t __wrap_wcrtomb(char* bytes, wchar_t character, std::mbstate_t* state) {
  if (!terminal::own_utf8) return __real_wcrtomb(bytes, character, state);
  if (bytes == nullptr) return 1;  // the initial shift state: UTF-8 has no other
  if ((character >= 0xD800 && character < 0xE000) || character > 0x10FFFF || character < 0) {
    errno = EILSEQ;
    return static_cast<std::size_t>(-1);
  }
  std::string encoded;
  platform::AppendUtf8(encoded, static_cast<char32_t>(character));
  std::memcpy(bytes, encoded.data(), encoded.size());
  return encoded.size();
}

// In UTF-8 only ASCII is a single byte.
int __wrap_wctob(wint_t character) {
  if (!terminal::own_utf8) return __real_wctob(character);
  return character < 0x80 ? static_cast<int>(character) : EOF;
}

}  // extern "C"
