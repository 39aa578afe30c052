// The terminal in full-screen mode: entered at the first frame; each frame the whole text
// page turned into the terminal's cells and handed to the frame composer, which sends only
// what changed, and the frame's bytes written in one write(). The terminal's state (its
// rendition, scroll region, cursor) is kept from one frame to the next and put back as a
// shell expects it at every way out. While the program runs, only this file and the crash
// restore (signals.cpp) write to the terminal.
//
// Convention: rows and columns of the text page from 1, cells row by row. A page taller than
// the terminal shows its top rows and, on the terminal's last row, its bottom row, where the
// status line, prompts and questions stand; the terminal's cells beyond the page are left
// blank in the terminal's own colours. A terminal smaller than 80x24 shows a one-line notice
// instead of the page, its words wrapped onto the rows below where the terminal is narrower.
//
// Pointer modes: where terminfo knows a mouse for the terminal (kmous), mouse reports are
// asked for (buttons, mode 1000, in the SGR form, mode 1006), or with pointer_reports off the
// alternate scroll mode (1007: the wheel as arrow keys); they are switched on whenever the
// terminal is taken (entering, resuming) and off whenever it is given back.
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/terminal/cell_style.h"
#include "platform/terminal/frame_composer.h"
#include "platform/terminal/terminal_codes.h"
#include "platform/terminal/wanted_page.h"

namespace terminal {

using CursorState = platform::PageCursor;

struct FullScreen {
  bool utf8 = true;  // the locale's characters are UTF-8
  ColourDepth depth =
      ColourDepth::kSixteen;  // as asked for; lowered if the terminal has no colour codes
  bool entered = false;       // set while entered (suspended or not)
  bool suspended = false;
  termios saved_termios{};           // the terminal's modes before entering
  std::string leave_sequence;        // puts the terminal back after a crash
  bool alternate_screen = false;     // the terminal keeps the user's screen aside
  bool autowrap_off = false;         // wrapping was switched off for the last cell's sake
  bool synchronized_update = false;  // the terminal can hold a frame until it is whole
  bool key_disambiguation = false;   // the terminal speaks the kitty keyboard protocol
                                     // (its first level pushed while the program has it)
  CursorState shown_cursor;          // where the last frame left the cursor
  TerminalCodes codes;
  ShownScreen shown;
  std::array<ScreenCell, 256> glyphs{};  // each byte's glyph (rendition flags only)
  WantedPage wanted;                     // the page as the terminal's rows
  std::string output;                    // bytes not yet written
  platform::ScreenSize size;             // the terminal's size, as the frames are made
  bool pointer_reports = true;           // ask for mouse reports (else alternate scroll)
  bool notice_shown = false;             // the terminal shows the size notice for its size
};

// Enters full-screen mode on the terminal at standard input and output, with the codes
// already in full_screen.codes; false when it cannot be driven. The entry codes and the questions
// of terminal_answers.h go out with the first frame.
bool EnterFullScreen(FullScreen& full_screen);
// Draws the page as one frame. changes: what changed on the page since the last frame (taken
// at its word, and started again once the page is drawn). redraw_all: the terminal's
// contents are unknown (after a resume or a resize) and everything is sent again.
void PresentPage(FullScreen& full_screen, const platform::Cell* page, int rows,
                 platform::PageChanges& changes, bool blinking, CursorState cursor,
                 bool redraw_all);
// Takes the terminal's new size (after SIGWINCH); the next frame draws everything. False for
// a size no frame could be made for (an absurd one, or memory refused): the last size stays.
bool ResizeFullScreen(FullScreen& full_screen, platform::ScreenSize size);
// Gives the terminal back for a while (Ctrl-Z); the next PresentPage takes it again.
void SuspendFullScreen(FullScreen& full_screen);
// Gives the terminal back for good. Without an alternate screen the last frame stays in view,
// with the cursor where that frame put it; interrupted (ended by a signal), on a line of its
// own below the frame.
void LeaveFullScreen(FullScreen& full_screen, bool interrupted = false);
void RingBell(FullScreen& full_screen);

// The terminal's answers: the frames that could show half-drawn (kWholeFrameBytes) go out
// wrapped in the synchronized update from now on (and leave_sequence ends it); the keyboard
// protocol's disambiguation is pushed now and at every resume, popped at every way out
// (leave_sequence too).
void UseSynchronizedUpdate(FullScreen& full_screen);
void UseKeyDisambiguation(FullScreen& full_screen);
// Mouse reports off from now on (as pointer_reports false asks), for a terminal that cannot
// have them without holding back a lone Esc (GNU screen); written by WritePendingOutput.
void StopPointerReports(FullScreen& full_screen);
// Writes what UseKeyDisambiguation and StopPointerReports left to send: after the crash restore has
// been armed with the new leave_sequence, so that no way out finds the level pushed and the restore
// without its pop.
void WritePendingOutput(FullScreen& full_screen);

}  // namespace terminal
