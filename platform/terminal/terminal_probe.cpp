// Terminal probes: the window size ioctl, terminfo's colour counts, the locale's code set.
#include "platform/terminal/terminal_probe.h"

#include <ncursesw/term.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/terminal/terminal_codes.h"
#include "platform/terminal/terminal_entry.h"
#include "platform/terminal/user_locale.h"

namespace terminal {

// Empty if either end is not a terminal, or if neither reports a size above zero.
std::optional<platform::ScreenSize> ProbeSize() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return std::nullopt;
  for (int fd : {STDOUT_FILENO, STDIN_FILENO}) {
    winsize size{};
    // A size with zero rows or columns counts as unreported, so the next descriptor is tried.
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      return platform::ScreenSize{size.ws_row, size.ws_col};
    }
  }
  return std::nullopt;
}

TerminalKind ProbeKind() {
  TerminalKind kind;
  kind.utf8 = SpeaksUtf8();
  // Without an entry the kind stays monochrome and not addressable, but utf8 is already set.
  if (!SetUpTerminalEntry(nullptr)) return kind;
  kind.known = true;
  CopyTerminalCodes(kind.codes);
  kind.addressable = !kind.codes.cup.empty();
  // tigetnum gives a negative number for a missing count, which fails both tests below and leaves
  // monochrome.
  const int colours = tigetnum("colors");
  const int pairs = tigetnum("pairs");
  const char* no_color = std::getenv("NO_COLOR");
  if (no_color != nullptr && no_color[0] != '\0') {
    kind.depth = ColourDepth::kMonochrome;
  } else if (colours >= 16 && pairs >= 256) {
    // Every foreground needs a pair with every background, 16 x 16 = 256; 256 colours with only 64
    // pairs gets kEight.
    kind.depth = ColourDepth::kSixteen;
  } else if (colours >= 8 && pairs >= 64) {
    kind.depth = ColourDepth::kEight;
  }
  // tigetnum reads from cur_term, so it is freed only after both counts.
  del_curterm(cur_term);
  return kind;
}

}  // namespace terminal
