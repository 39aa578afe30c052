// The terminal as a teletype, for the line mode: nothing but text and line ends is ever
// written to it (no cursor moves, no colours, no questions), so that a screen reader hears
// only the document and a terminal that cannot place its cursor (TERM=dumb, an editor's shell
// buffer, a serial line) shows it. Keys are read byte by byte without echo, as on the page;
// for a text the reader types, the terminal's own line editing takes over (its echo and its
// erase, as at the shell's prompt), and the keys come a line at a time.
//
// Convention: the teletype text arrives as code page 437 bytes, CR LF ending a line; the bell
// is no text and is left out.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>

namespace terminal {

struct LineDisplay {
  bool utf8 = true;           // the locale's characters are UTF-8; otherwise ASCII stand-ins
  bool taken = false;         // the program's key modes are set
  bool typing_lines = false;  // a text is being typed: the terminal's line editing is on
  termios saved_termios{};    // the terminal's modes as found
  std::string output;         // text not yet written
};

// Sets the program's key modes; false when standard input is no terminal after all.
bool TakeLineDisplay(LineDisplay& display);
// Gives the terminal its own modes back, for a while (Ctrl-Z) or for good, after writing what
// is left; TakeLineDisplay takes it again, in the typing mode it had.
void GiveLineDisplayBack(LineDisplay& display);
// Key by key (false) or a line at a time with the terminal's echo and erase (true).
void TypeLinesOnDisplay(LineDisplay& display, bool on);

void AppendTeletype(LineDisplay& display, uint8_t byte);
void WriteLineDisplay(LineDisplay& display);  // writes what is waiting

}  // namespace terminal
