// The numbered colour schemes a reader may choose on the command line: 19 rows of the three
// palette attributes (background in the high nibble, foreground in the low one).
#pragma once

#include <cstdint>

#include "console/palette.h"

namespace console {

inline constexpr uint8_t kHighestColourScheme = 18;

// The palette of a scheme; a number above the highest gives the highest scheme's colours.
Palette ColourScheme(uint8_t scheme);
void ApplyColourScheme(Palette& palette, uint8_t scheme);

}  // namespace console
