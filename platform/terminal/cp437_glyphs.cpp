// The glyph table of code page 437 and its stand-ins for terminals without those glyphs.
#include "platform/terminal/cp437_glyphs.h"

#include "platform/code_page_437.h"

namespace terminal {
namespace {

// ASCII stand-ins for the bytes that are not ASCII themselves: the control glyphs 0..31 and
// 128..255 (127, the house, is "^"). A letter at the same place in the Acs tables names the
// line-drawing character shown instead where the terminal has one; ncurses itself falls back
// to a plain character on terminals without line drawing.
constexpr char kControlAscii[] =
    " oo******o******"
    "><|!PS-|^v><L-^v";
constexpr char kControlAcs[] =
    "    `  ~        "
    "        -.+,    ";
constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
constexpr char kHighAcs[] =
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

}  // namespace

// 0 is blank on the PC; 255 keeps its no-break space.
char32_t Cp437Glyph(uint8_t byte) { return byte == 0 ? U' ' : platform::kCodePage437[byte]; }

GlyphStandIn Cp437StandIn(uint8_t byte) {
  auto stand_in = [](char ascii, char acs) { return GlyphStandIn{ascii, acs == ' ' ? '\0' : acs}; };
  if (byte < 0x20) return stand_in(kControlAscii[byte], kControlAcs[byte]);
  if (byte == 0x7F) return {'^', 0};
  if (byte >= 0x80) return stand_in(kHighAscii[byte - 0x80], kHighAcs[byte - 0x80]);
  return {static_cast<char>(byte), 0};
}

std::optional<uint8_t> Cp437ByteFor(char32_t character) {
  if (character < 0x80) return std::nullopt;
  const std::optional<uint8_t> byte = platform::Cp437ByteOf(character);
  if (byte && *byte >= 0x80) return byte;
  return std::nullopt;
}

}  // namespace terminal
