// The teletype terminal's modes and text. Output processing is left as the terminal had it,
// so that a line end is written as the terminal's own ("\n", which it turns into CR LF where
// it is set to).
#include "platform/terminal/line_display.h"

#include <unistd.h>

#include "platform/glyph_stand_ins.h"
#include "platform/terminal/cp437_glyphs.h"
#include "platform/terminal/terminal_write.h"
#include "platform/utf8.h"

namespace terminal {
namespace {

// Every key byte as it comes, nothing echoed, Ctrl-C and Ctrl-Z read as keys, as on the page.
termios KeyModes(const termios& saved) {
  termios modes = saved;
  modes.c_iflag &= ~static_cast<tcflag_t>(BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

// The terminal's own modes with its line editing on: the reader types as at the shell.
termios LineModes(const termios& saved) {
  termios modes = saved;
  modes.c_lflag |= ICANON;
  return modes;
}

void SetModes(const LineDisplay& display) {
  const termios modes =
      display.typing_lines ? LineModes(display.saved_termios) : KeyModes(display.saved_termios);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
}

}  // namespace

bool TakeLineDisplay(LineDisplay& display) {
  if (!display.taken && tcgetattr(STDIN_FILENO, &display.saved_termios) != 0) return false;
  display.taken = true;
  SetModes(display);
  return true;
}

void GiveLineDisplayBack(LineDisplay& display) {
  WriteLineDisplay(display);
  if (display.taken) tcsetattr(STDIN_FILENO, TCSADRAIN, &display.saved_termios);
}

void TypeLinesOnDisplay(LineDisplay& display, bool on) {
  if (display.typing_lines == on) return;
  WriteLineDisplay(display);  // the prompt stands before the terminal echoes what is typed
  display.typing_lines = on;
  if (display.taken) SetModes(display);
}

void AppendTeletype(LineDisplay& display, uint8_t byte) {
  switch (byte) {
    case 7:
    case 13:
      return;  // no bell; CR LF is one line end
    case 10:
      display.output += '\n';
      return;
    default:
      if (display.utf8) {
        platform::AppendUtf8(display.output, Cp437Glyph(byte));
      } else {
        display.output += platform::Cp437StandIn(byte).ascii;
      }
  }
}

void WriteLineDisplay(LineDisplay& display) { WriteToTerminal(display.output); }

}  // namespace terminal
