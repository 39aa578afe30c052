// The part of every machine that is the old PC's: the display switches as the console sets
// them, and the command line.
#include "platform/machine.h"

#include <algorithm>

namespace platform {

void Machine::SetCursorShape(uint8_t start_line, uint8_t end_line) {
  switches_.cursor_start = start_line;
  switches_.cursor_end = end_line;
}

void Machine::SetCursorPosition(int column, int row) {
  switches_.cursor_column = column;
  switches_.cursor_row = row;
}

void Machine::SetBlinkBios(bool blinking) { switches_.blinking = blinking; }

void Machine::WritePort(uint16_t port, uint8_t value) {
  if (port == kCgaModePort) switches_.blinking = (value & kCgaModeBlink) != 0;
}

uint8_t Machine::ReadPort(uint16_t port) {
  return port == kCrtStatusPort ? kVerticalRetrace | kHorizontalRetrace : 0xFF;
}

std::string_view Machine::Param(int index) const {
  if (index < 1 || index > ParamCount()) return {};
  return params_[static_cast<std::size_t>(index - 1)];
}

PageCursor Machine::CursorOnPage() const {
  return {std::clamp(switches_.cursor_column, 1, kPageColumns),
          std::clamp(switches_.cursor_row, 1, Rows()), switches_.CursorVisible()};
}

}  // namespace platform
