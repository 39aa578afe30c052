// The SVG of a screen. Cells are 9 by 18 pixels; each run of cells with one background is one
// rectangle, each run with one foreground one text element whose length is fixed to its
// cells, so the picture keeps the grid whatever monospace font the viewer of the SVG has.
#include "tests/e2e/screen_picture.h"

#include <array>

#include "platform/utf8.h"

namespace e2e {

namespace {

constexpr int kCellWidth = 9, kCellHeight = 18;

constexpr std::array<const char*, 16> kVgaColours = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

// The terminal's own colours (-1) as the PC's light grey on black.
const char* Colour(int pc_colour, int if_default) {
  return kVgaColours[pc_colour < 0 ? if_default : pc_colour & 15];
}

void AppendEscaped(std::string& out, char32_t glyph) {
  switch (glyph) {
    case U'&':
      out += "&amp;";
      return;
    case U'<':
      out += "&lt;";
      return;
    case U'>':
      out += "&gt;";
      return;
    default:
      break;
  }
  platform::AppendUtf8(out, glyph);
}

}  // namespace

std::string ScreenPicture(const PtySession& session, int columns) {
  const int rows = session.Rows();
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    std::to_string(columns * kCellWidth) + "\" height=\"" +
                    std::to_string(rows * kCellHeight) +
                    "\" font-family=\"DejaVu Sans Mono, monospace\"" + " font-size=\"15\">\n";
  for (int row = 1; row <= rows; ++row) {
    const std::string y = std::to_string((row - 1) * kCellHeight);
    for (int column = 1; column <= columns;) {
      const char* background = Colour(session.Cell(column, row).background, 0);
      int end = column;
      while (end <= columns && Colour(session.Cell(end, row).background, 0) == background) ++end;
      svg += "<rect x=\"" + std::to_string((column - 1) * kCellWidth) + "\" y=\"" + y +
             "\" width=\"" + std::to_string((end - column) * kCellWidth) + "\" height=\"" +
             std::to_string(kCellHeight) + "\" fill=\"" + background + "\"/>\n";
      column = end;
    }
    const std::string baseline = std::to_string(row * kCellHeight - 5);
    for (int column = 1; column <= columns;) {
      const char* foreground = Colour(session.Cell(column, row).foreground, 7);
      int end = column;
      std::string text;
      bool blank = true;
      while (end <= columns && Colour(session.Cell(end, row).foreground, 7) == foreground) {
        const char32_t glyph = session.Cell(end, row).glyph;
        AppendEscaped(text, glyph == 0 ? U' ' : glyph);
        blank = blank && (glyph == U' ' || glyph == 0);
        ++end;
      }
      if (!blank) {
        svg += "<text x=\"" + std::to_string((column - 1) * kCellWidth) + "\" y=\"" + baseline +
               "\" fill=\"" + foreground + "\" textLength=\"" +
               std::to_string((end - column) * kCellWidth) +
               "\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">" + text + "</text>\n";
      }
      column = end;
    }
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace e2e
