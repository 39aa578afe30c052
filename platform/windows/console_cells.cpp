/*
 * Turns the page's byte cells into a window-sized grid of console cells. WindowCells sizes the
 * grid from the window, then either fills it with the size notice or copies the page in, passing
 * each character through GlyphOf and each attribute through ConsoleAttributes. Nothing is kept
 * between calls, so the result depends on the arguments alone.
 */
#include "platform/windows/console_cells.h"

#include <algorithm>
#include <cstdio>

#include "platform/code_page_437.h"

namespace windows {
namespace {

constexpr uint8_t kBlinkBit = 0x80;

// Byte 0 shows blank, as on the PC.
char16_t GlyphOf(uint8_t byte) {
  return byte == 0 ? u' ' : static_cast<char16_t>(platform::kCodePage437[byte]);
}

// The notice from the top left, running on into the rows below where the window is narrow.
void WriteSizeNotice(std::vector<ConsoleCell>& cells, platform::ScreenSize window) {
  char notice[96];
  // Even with the longest ints the text fits the buffer, so length counts characters really
  // written.
  const int length =
      std::snprintf(notice, sizeof notice, "Nolvex needs at least %dx%d; this window is %dx%d",
                    platform::kPageColumns, platform::kMinimumRows, window.columns, window.rows);
  const std::size_t shown = std::min(cells.size(), static_cast<std::size_t>(length));
  for (std::size_t at = 0; at < shown; ++at) cells[at].glyph = static_cast<char16_t>(notice[at]);
}

}  // namespace

uint16_t ConsoleAttributes(uint8_t attribute, bool blinking) {
  // With blinking on, 0x9F becomes 0x1F: the colours stay and only bit 7 goes.
  return blinking ? static_cast<uint16_t>(attribute & ~kBlinkBit) : attribute;
}

std::vector<ConsoleCell> WindowCells(const platform::Cell* page, int page_rows, bool blinking,
                                     platform::ScreenSize window) {
  std::vector<ConsoleCell> cells(static_cast<std::size_t>(std::max(window.rows, 0)) *
                                 static_cast<std::size_t>(std::max(window.columns, 0)));
  if (cells.empty()) return cells;
  if (!platform::HoldsPage(window)) {
    WriteSizeNotice(cells, window);
    return cells;
  }
  const int rows = std::min(page_rows, window.rows);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < platform::kPageColumns; ++column) {
      const platform::Cell& cell = page[row * platform::kPageColumns + column];
      // The two strides differ: in a window 100 columns wide, page cell 80 (row 1, column 0) lands
      // in cell 100.
      cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(window.columns) +
            static_cast<std::size_t>(column)] = {GlyphOf(cell.character),
                                                 ConsoleAttributes(cell.attribute, blinking)};
    }
  }
  return cells;
}

}  // namespace windows
