// How a PC attribute byte looks on a terminal: colours in the PC's numbering (0 black,
// 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8 to 15 their bright
// halves), or, on a monochrome display, the renditions an MDA gave the same byte.
#pragma once

#include <cstdint>

namespace terminal {

enum class ColourDepth : uint8_t {
  kMonochrome,  // no colours, or NO_COLOR: normal, bright, reverse, underline
  kEight,       // eight colours: bright foregrounds as bold, backgrounds 0 to 7 only
  kSixteen,     // sixteen colours or more
};

struct CellStyle {
  uint8_t foreground = 7;  // PC colour; unused on a monochrome display
  uint8_t background = 0;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool reverse = false;
  bool invisible = false;  // the glyph cannot be seen: only the background shows
};

// blinking: bit 7 of the attribute makes text blink (true) or selects the bright background
// colours 8 to 15 (false).
CellStyle StyleForAttribute(uint8_t attribute, bool blinking, ColourDepth depth);

// The terminal's colour number (ANSI order: red is 1, blue is 4) for a PC colour.
int AnsiColour(uint8_t pc_colour);

}  // namespace terminal
