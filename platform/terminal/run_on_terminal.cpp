// Start-up checks of the terminal, the machine's life, and the exit code.
#include "platform/terminal/run_on_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/program_name.h"
#include "platform/terminal/builtin_terminfo.h"
#include "platform/terminal/terminal_machine.h"
#include "platform/terminal/terminal_probe.h"
#include "platform/terminal/user_locale.h"

namespace terminal {
namespace {

// $TERM as it may be printed: outside text must not send control codes to the terminal.
std::string PrintableTerm() {
  const char* term = std::getenv("TERM");
  std::string text = term != nullptr ? term : "";
  for (char& c : text) {
    if (c < 0x20 || c > 0x7E) c = '?';
  }
  return text;
}

// NOLVEX_LINES set and not 0 asks for the line mode on any terminal.
bool LinesWanted() {
  const char* setting = std::getenv("NOLVEX_LINES");
  return setting != nullptr && setting[0] != '\0' && std::string_view(setting) != "0";
}

// A terminal that cannot show a page gets the line mode: one whose entry cannot place the
// cursor, and the dumb terminal by its name even where terminfo lacks its entry.
bool WantsLineMode(const TerminalKind& kind) {
  return LinesWanted() || (kind.known && !kind.addressable) || PrintableTerm() == "dumb";
}

// A terminal opened for writing only (`nolvex 0>/dev/tty`) gives no keys: every read fails.
bool ReadableTerminal(int fd) { return isatty(fd) && (fcntl(fd, F_GETFL) & O_ACCMODE) != O_WRONLY; }

// As pagers do: with standard input a pipe or a file and the page on a terminal, the keys come
// from the controlling terminal, which then stands in as standard input for the whole run.
bool TakeKeysFromTerminal() {
  if (ReadableTerminal(STDIN_FILENO)) return true;
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return false;
  if (tty == STDIN_FILENO)
    return isatty(tty) != 0;  // standard input was closed: it is the terminal now
  const bool taken = isatty(tty) && dup2(tty, STDIN_FILENO) == STDIN_FILENO;
  close(tty);
  return taken;
}

}  // namespace

int RunOnTerminal(int argc, char** argv, const std::function<void(platform::Machine&)>& program) {
  TakeUserLocale();
  const std::string name = platform::ProgramName(argc > 0 ? argv[0] : nullptr);
  if (!TakeKeysFromTerminal()) {
    std::fprintf(stderr,
                 "%s needs a terminal to read keys from: standard input is not one and /dev/tty "
                 "cannot be opened\n",
                 name.c_str());
    return 1;
  }
  // A terminal that reports no size is taken as the full screen takes it.
  const platform::ScreenSize size = ProbeSize().value_or(kUnreportedSize);
  const TerminalKind kind = ProbeKind();
  const bool lines_only = WantsLineMode(kind);
  if (!lines_only && !kind.known && PrintableTerm().empty()) {
    std::fprintf(stderr,
                 "%s cannot drive this terminal: TERM is not set, so its kind is not known\n",
                 name.c_str());
    return 1;
  }
  if (!lines_only && !kind.known) {
    const std::string term = PrintableTerm();
    std::fprintf(stderr,
                 "%s cannot drive this terminal: TERM=\"%s\" is neither in the terminal "
                 "database nor built in; TERM=%s may do\n",
                 name.c_str(), term.c_str(), std::string(SuggestedTerm(term)).c_str());
    return 1;
  }
  int code = 0;
  // A terminal too small for the page gets the page laid out on the smallest screen, and the
  // size notice in its place until the window is large enough. The line mode's pages are as
  // long as the page's text rows would be.
  TerminalMachine machine(std::clamp(size.rows, platform::kMinimumRows, platform::kMaxPageRows),
                          kind, lines_only, argc, argv);
  try {
    program(machine);
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
  }
  machine.Finish();
  return code;
}

}  // namespace terminal
