// The terminal in full-screen mode through ncurses (wide): entered at the first frame, each
// frame the whole text page put into the curses screen and one refresh, so that ncurses sends
// only the cells that changed (and uses the terminal's line insert and delete where a block
// of rows moved). While the program runs, only this file and the crash restore (signals.cpp)
// write to the terminal.
//
// Convention: rows and columns of the text page from 1, cells row by row; a page taller or
// wider than the terminal is cut at its edges, and the terminal's cells beyond the page are
// left blank in the terminal's own colours.
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/machine.h"
#include "platform/terminal/cell_style.h"

struct screen;  // ncurses' SCREEN

namespace terminal {

struct CursorState {
  int column = 1, row = 1;
  bool visible = true;
};

struct FullScreen {
  bool utf8 = true;                           // the locale's characters are UTF-8
  ColourDepth depth = ColourDepth::kSixteen;  // as asked for; lowered if ncurses has fewer colours
  struct screen* screen = nullptr;            // set while entered (suspended or not)
  bool suspended = false;
  termios saved_termios{};                    // the terminal's modes before entering
  std::string leave_sequence;                 // puts the terminal back after a crash
  std::array<bool, 256> glyph_shown{};        // the locale can show this byte's glyph
  bool alternate_screen = false;              // the terminal keeps the user's screen aside
  CursorState shown_cursor;                   // where the last frame left the cursor
};

// Enters full-screen mode on the terminal at standard input and output; false when ncurses
// cannot drive it.
bool EnterFullScreen(FullScreen& full_screen);
// Draws the page and refreshes once. redraw_all: the terminal's contents are unknown
// (after a resume or a resize) and everything is sent again.
void PresentPage(FullScreen& full_screen, const platform::Cell* page, int rows, bool blinking,
                 CursorState cursor, bool redraw_all);
// Takes the terminal's new size (after SIGWINCH).
void ResizeFullScreen(FullScreen& full_screen, int rows, int columns);
// Gives the terminal back for a while (Ctrl-Z); the next PresentPage takes it again.
void SuspendFullScreen(FullScreen& full_screen);
// Gives the terminal back for good. Without an alternate screen the last frame stays in view,
// with the cursor where that frame put it.
void LeaveFullScreen(FullScreen& full_screen);
void RingBell(FullScreen& full_screen);

}  // namespace terminal
