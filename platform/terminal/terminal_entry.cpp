// A built-in description reaches terminfo through TERMINFO, which the library reads as a
// compiled entry when it begins with "hex:": no file is written. TERMINFO is put back at
// once, so that nothing the program starts later (a spooler command) sees it.
#include "platform/terminal/terminal_entry.h"

#include <ncursesw/term.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/terminal/builtin_terminfo.h"

namespace terminal {
namespace {

bool SetUp(const char* term) {
  int error = 0;
  return setupterm(term, STDOUT_FILENO, &error) == 0;  // 0 is OK: the entry was found
}

}  // namespace

bool SetUpTerminalEntry(const char* term) {
  if (SetUp(term)) return true;
  const char* type = term != nullptr ? term : std::getenv("TERM");
  if (type == nullptr) return false;
  const std::optional<std::string_view> description = BuiltInDescription(type);
  if (!description) return false;
  const char* before = std::getenv("TERMINFO");
  const std::optional<std::string> saved =
      before != nullptr ? std::optional<std::string>(before) : std::nullopt;
  setenv("TERMINFO", std::string(*description).c_str(), 1);
  const bool found = SetUp(type);
  if (saved) {
    setenv("TERMINFO", saved->c_str(), 1);
  } else {
    unsetenv("TERMINFO");
  }
  return found;
}

}  // namespace terminal
