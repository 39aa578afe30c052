// The glyph table of code page 437, as the terminal shows it.
#include "platform/terminal/cp437_glyphs.h"

#include "platform/code_page_437.h"

namespace terminal {

// 0 is blank on the PC; 255 keeps its no-break space.
char32_t Cp437Glyph(uint8_t byte) { return byte == 0 ? U' ' : platform::kCodePage437[byte]; }

std::optional<uint8_t> Cp437ByteFor(char32_t character) {
  if (character < 0x80) return std::nullopt;
  const std::optional<uint8_t> byte = platform::Cp437ByteOf(character);
  if (byte && *byte >= 0x80) return byte;
  return std::nullopt;
}

}  // namespace terminal
