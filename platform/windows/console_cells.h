// The text page as the console's cells: each byte's glyph from code page 437, each attribute
// byte as the console's own attribute bits, which are the PC's (blue, green, red, intensity,
// then the same for the background). Pure: the console machine writes the cells with one
// WriteConsoleOutputW.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace windows {

struct ConsoleCell {
  char16_t glyph = u' ';
  uint16_t attributes = 0x07;
  bool operator==(const ConsoleCell&) const = default;
};

// blinking: the console cannot blink, so bit 7 (blinking text) is dropped; without it, bit 7
// is the bright background that the console shows as it stands.
uint16_t ConsoleAttributes(uint8_t attribute, bool blinking);

// The window's cells, row by row: the page's top left at the window's, as much of it as fits,
// blank in light grey on black past it; a window smaller than 80x24 gets the notice that says
// so in the page's place.
std::vector<ConsoleCell> WindowCells(const platform::Cell* page, int page_rows, bool blinking,
                                     platform::ScreenSize window);

}  // namespace windows
