// Plain stand-ins for the glyphs of code page 437: for every byte a printable ASCII character
// that looks as much like its glyph as one can (↑ is "^", ← is "<"), and the VT100
// line-drawing letter where that set has the glyph. Used wherever a glyph cannot be shown as
// itself: a terminal whose locale lacks it, and the printer, to which a control byte of the
// document would be a command. Depends on nothing.
#pragma once

#include <cstdint>

namespace platform {

struct GlyphStandIn {
  char ascii;  // always printable ASCII
  char acs;    // the VT100 line-drawing letter for this glyph, or 0 when there is none
};

namespace stand_in_tables {

// ASCII stand-ins for the bytes that are not ASCII themselves: the control glyphs 0..31 and
// 128..255 (127, the house, is "^"). A letter at the same place in the Acs tables names the
// line-drawing character shown instead where the terminal has one: the full screen looks it up
// in the line-drawing set terminfo names for the terminal (acsc), and shows the plain character
// where that set lacks it or the terminal has no line drawing.
inline constexpr char kControlAscii[] =
    " oo******o******"
    "><|!PS-|^v><L-^v";
inline constexpr char kControlAcs[] =
    "    `  ~        "
    "        -.+,    ";
inline constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
inline constexpr char kHighAcs[] =
    "                "
    "            }   "
    "                "
    "aaaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv"
    "vwwmmllnnjl00000"
    "   {            "
    " gzy    f~      ";
static_assert(sizeof(kControlAscii) == 33 && sizeof(kControlAcs) == 33);
static_assert(sizeof(kHighAscii) == 129 && sizeof(kHighAcs) == 129);

}  // namespace stand_in_tables

constexpr GlyphStandIn Cp437StandIn(uint8_t byte) {
  using namespace stand_in_tables;
  auto stand_in = [](char ascii, char acs) { return GlyphStandIn{ascii, acs == ' ' ? '\0' : acs}; };
  if (byte < 0x20) return stand_in(kControlAscii[byte], kControlAcs[byte]);
  if (byte == 0x7F) return {'^', 0};
  if (byte >= 0x80) return stand_in(kHighAscii[byte - 0x80], kHighAcs[byte - 0x80]);
  return {static_cast<char>(byte), 0};
}

}  // namespace platform
