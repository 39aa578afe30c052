// The line mode: the viewer's second front end, for a display that takes only lines of text
// (a screen reader's terminal, TERM=dumb, an editor's shell buffer). It reads the document
// through the same line table, picks, find and print dialog as the page, and writes through
// the console's teletype output: the title once, then a page of lines at a time, each page
// followed by a one-line prompt that says where the reader is. No line is written again
// unless the reader asks for it, and nothing is written between the lines.
//
// The page is the page's window of R = ScreenRows - 2 lines (BottomLine as on the page, blank
// rows past the end counted); the next page begins after the last line written, the page
// before ends before the first, so that reading on never repeats a line.
#pragma once

#include "viewer/viewer_state.h"

namespace viewer {

// Runs the line mode's key loop until Esc or Q; ends the program itself.
[[noreturn]] void RunLineMode(ViewerState& state);

}  // namespace viewer
