// A cell as the terminal draws it: a character and its rendition, in the terminal's own terms
// (colour numbers in ANSI order, -1 for the terminal's default colour).
#pragma once

#include <cstdint>
#include <type_traits>

namespace terminal {

enum RenditionFlag : uint8_t {
  kBold = 1,
  kBlink = 2,
  kUnderline = 4,
  kReverse = 8,
  kLineDrawing = 16,  // the glyph is a byte of the terminal's line-drawing set
};

// The attributes, as against the character set (kLineDrawing).
inline constexpr uint8_t kAttributes = kBold | kBlink | kUnderline | kReverse;

// The bytes that would be padding are members, always 0, so that renditions and cells that
// are equal are equal byte for byte: rows of cells are compared a block at a time.
struct Rendition {
  int16_t foreground = -1;
  int16_t background = -1;
  uint8_t flags = 0;
  uint8_t unused = 0;
  bool operator==(const Rendition&) const = default;
};

struct ScreenCell {
  char32_t glyph = U' ';
  Rendition rendition;
  uint16_t unused = 0;
  bool operator==(const ScreenCell&) const = default;
};
static_assert(std::has_unique_object_representations_v<ScreenCell>);

// What a cell holds while the program does not know what the terminal shows there.
inline constexpr char32_t kUnknownGlyph = 0xFFFFFFFF;

// A space in this rendition shows more than its background: an underline, the colours
// reversed, or the line-drawing character in its place.
inline bool MarksBlanks(const Rendition& rendition) {
  return (rendition.flags & (kUnderline | kReverse | kLineDrawing)) != 0;
}

// A blank shows nothing but its background: its foreground, bold and blink do not matter.
inline bool IsBlank(const ScreenCell& cell) {
  return cell.glyph == U' ' && !MarksBlanks(cell.rendition);
}

// The terminal shows the two cells alike.
inline bool LooksAlike(const ScreenCell& shown, const ScreenCell& wanted) {
  if (shown == wanted) return true;  // the commonest case, and the cheapest to tell
  return IsBlank(wanted) && IsBlank(shown) &&
         shown.rendition.background == wanted.rendition.background;
}

}  // namespace terminal
