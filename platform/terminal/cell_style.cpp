// Attribute bytes to terminal renditions. A cell whose foreground equals its background shows
// nothing but the background, so it is marked invisible and drawn as a blank: the terminal
// then never needs a colour pair that paints text in its own background.
#include "platform/terminal/cell_style.h"

namespace terminal {
namespace {

CellStyle MonochromeStyle(uint8_t attribute, bool blinking) {
  CellStyle style;
  const uint8_t foreground = attribute & 0x07;
  const uint8_t background = (attribute >> 4) & 0x07;
  style.blink = blinking && (attribute & 0x80) != 0;
  if (background == 7 && foreground == 0) {
    style.reverse = true;
  } else if (foreground == 0 && background == 0) {
    style.invisible = true;
  } else {
    style.underline = foreground == 1;
  }
  style.bold = (attribute & 0x08) != 0 && !style.invisible;
  return style;
}

// Eight colours have no bright halves: a bright foreground becomes bold in its dark half, a
// bright background its dark half. Where that would put text in its own background colour
// (black on dark grey, light blue on blue), text the PC showed would vanish, so the halved
// colour gives way to a plain light grey, or to black where the other colour is light grey.
void HalveColours(CellStyle& style) {
  const bool bright_background = style.background >= 8;
  style.bold = style.foreground >= 8;
  style.foreground &= 0x07;
  style.background &= 0x07;
  if (style.foreground != style.background || style.invisible) return;
  const uint8_t contrast = style.foreground == 7 ? 0 : 7;
  if (bright_background) {
    style.background = contrast;
  } else {
    style.foreground = contrast;
  }
  style.bold = false;
}

}  // namespace

CellStyle StyleForAttribute(uint8_t attribute, bool blinking, ColourDepth depth) {
  if (depth == ColourDepth::kMonochrome) return MonochromeStyle(attribute, blinking);
  CellStyle style;
  style.foreground = attribute & 0x0F;
  style.background = blinking ? (attribute >> 4) & 0x07 : attribute >> 4;
  style.blink = blinking && (attribute & 0x80) != 0;
  style.invisible = style.foreground == style.background;
  if (depth == ColourDepth::kEight) HalveColours(style);
  return style;
}

int AnsiColour(uint8_t pc_colour) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pc_colour & 7] + (pc_colour & 8);
}

}  // namespace terminal
