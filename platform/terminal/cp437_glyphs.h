// Code page 437 as glyphs: every one of the 256 byte values, control bytes included, has a
// printable Unicode character, so that no byte of the text page can ever reach the terminal
// as a control code. For terminals whose locale cannot show a glyph there is a stand-in
// (platform/glyph_stand_ins.h).
#pragma once

#include <cstdint>
#include <optional>

namespace terminal {

char32_t Cp437Glyph(uint8_t byte);

// The byte 128..255 whose glyph is this character, for typed non-ASCII characters; empty
// when code page 437 has no such glyph above 127.
std::optional<uint8_t> Cp437ByteFor(char32_t character);

}  // namespace terminal
