// What the terminal is, found out before anything is sent to it: its size, whether it shows
// colours (terminfo, and the NO_COLOR convention), whether the locale speaks UTF-8.
#pragma once

#include <optional>
#include <string>

#include "platform/machine.h"
#include "platform/terminal/cell_style.h"
#include "platform/terminal/terminal_codes.h"

namespace terminal {

// The size of the terminal at standard output (or input); empty when neither is a terminal.
std::optional<platform::ScreenSize> ProbeSize();
// The size taken for a terminal that reports none: the PC's text screen.
inline constexpr platform::ScreenSize kUnreportedSize{25, platform::kPageColumns};

struct TerminalKind {
  bool known = false;        // terminfo describes $TERM
  bool addressable = false;  // it can move its cursor anywhere: a page can be shown
  ColourDepth depth = ColourDepth::kMonochrome;
  bool utf8 = false;
  TerminalCodes codes;  // read with the rest, so that terminfo is read once a run
};

// Reads terminfo without entering full-screen mode. Call after TakeUserLocale.
TerminalKind ProbeKind();

}  // namespace terminal
