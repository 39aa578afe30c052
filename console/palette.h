// The three attributes the viewer draws with. Set at start-up from the document's defaults,
// the monochrome palette or a numbered colour scheme; they never change afterwards.
#pragma once

#include <cstdint>

namespace console {

struct Palette {
  uint8_t NormalAttr = 0x07;     // plain document text
  uint8_t HighlightAttr = 0x0E;  // emphasised document text
  uint8_t StatusAttr = 0x70;     // title line, status line, line counter
};

inline constexpr Palette kMonochromePalette{0x07, 0x0E, 0x70};

}  // namespace console
