// Text screen services: whole-cell writes into the text page, attribute bytes, display
// detection over the machine's video BIOS answers, the cursor's shape and the blink switch.
//
// Conventions: columns and rows from 1; FastWrite neither moves the cursor nor reads or
// changes CurrentAttr.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/short_string.h"

namespace console {

enum DisplayType : uint8_t {
  kNoDisplay = 0,
  kMda = 1,
  kCga = 2,
  kMcgaMono = 3,
  kMcgaColour = 4,
  kEgaMono = 5,
  kEgaColour = 6,
  kVgaMono = 7,
  kVgaColour = 8,
};

// Writes the text's bytes into consecutive cells from (column, row); text running past
// column 80 goes on at column 1 of the next row. Cells past the end of the page are dropped.
void FastWrite(Console& console, int column, int row, uint8_t attribute, std::string_view text);
uint8_t MakeAttr(uint8_t foreground, uint8_t background);
ShortString RepeatChar(uint8_t character, uint8_t count);

uint8_t CurrentVideoMode(const Console& console);
DisplayType DetectDisplayType(const Console& console);
bool IsColourScreen(const Console& console);
bool IsEgaOrVga(const Console& console);

void SetCursorShape(Console& console, uint8_t start_line, uint8_t end_line);
void ShowCursor(Console& console);
void HideCursor(Console& console);
void BlinkOff(Console& console, uint8_t adapter_class);
void BlinkOn(Console& console, uint8_t adapter_class);

void VideoInit(Console& console);
void CursorInit(Console& console);

}  // namespace console
