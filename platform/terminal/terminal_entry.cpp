// A built-in description reaches terminfo through TERMINFO, which the library reads as a
// compiled entry when it begins with "hex:": no file is written. TERMINFO is put back at
// once, so that nothing the program starts later (a spooler command) sees it.
#include "platform/terminal/terminal_entry.h"

#include <fcntl.h>
#include <ncursesw/term.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/terminal/builtin_terminfo.h"

namespace terminal {
namespace {

// The library prints its warnings (a damaged entry's "corrupt data found") on the standard
// error itself, whatever the caller asks: the descriptor points at /dev/null meanwhile, and
// the program says in its own words what went wrong.
bool SetUp(const char* term) {
  std::fflush(stderr);
  const int kept = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const bool silenced = kept >= 0 && null >= 0 && dup2(null, STDERR_FILENO) >= 0;
  int error = 0;
  const bool found = setupterm(term, STDOUT_FILENO, &error) == 0;  // 0 is OK: the entry was found
  if (silenced) dup2(kept, STDERR_FILENO);
  if (null >= 0) close(null);
  if (kept >= 0) close(kept);
  return found;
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
