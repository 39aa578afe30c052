// The page as the Windows console's cells: glyphs from code page 437, the attribute bits as
// the console takes them, the page placed in a window of any size, the notice in a small one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/console_cells.h"

namespace {

using platform::Cell;
using platform::kPageColumns;
using windows::ConsoleCell;

std::vector<Cell> Page(int rows) {
  return std::vector<Cell>(static_cast<std::size_t>(rows) * kPageColumns, Cell{'.', 0x1E});
}

std::u16string RowText(const std::vector<ConsoleCell>& cells, int columns, int row) {
  std::u16string text;
  for (int column = 0; column < columns; ++column)
    text += cells[static_cast<std::size_t>(row * columns + column)].glyph;
  return text;
}

TEST(ConsoleCells, AttributesAreThePcsBitsWithBlinkingDropped) {
  EXPECT_EQ(windows::ConsoleAttributes(0x1E, true), 0x1E);   // yellow on blue
  EXPECT_EQ(windows::ConsoleAttributes(0x9E, true), 0x1E);   // blinking: cannot be shown
  EXPECT_EQ(windows::ConsoleAttributes(0x9E, false), 0x9E);  // bright blue background
  EXPECT_EQ(windows::ConsoleAttributes(0xFF, false), 0xFF);
}

TEST(ConsoleCells, GlyphsFromCodePage437) {
  std::vector<Cell> page = Page(25);
  const uint8_t bytes[] = {0, 1, 'A', 0x82, 0xC9, 0xDB, 0x18, 0x7F, 0xFF};
  for (std::size_t i = 0; i < sizeof bytes; ++i) page[i].character = bytes[i];
  const std::vector<ConsoleCell> cells = windows::WindowCells(page.data(), 25, true, {25, 80});
  EXPECT_EQ(RowText(cells, 80, 0).substr(0, sizeof bytes), u" ☺Aé╔█↑⌂\u00A0");
  EXPECT_EQ(cells[0].attributes, 0x1E);
}

TEST(ConsoleCells, ThePageInTheWindowsTopLeftBlankBeyondIt) {
  std::vector<Cell> page = Page(30);
  page[29 * kPageColumns + 79].character = 'Z';
  // Wider and taller than the page: blank light grey on black beyond it.
  std::vector<ConsoleCell> cells = windows::WindowCells(page.data(), 30, true, {32, 100});
  ASSERT_EQ(cells.size(), 32u * 100u);
  EXPECT_EQ(cells[29 * 100 + 79].glyph, u'Z');
  EXPECT_EQ(cells[29 * 100 + 80], (ConsoleCell{u' ', 0x07}));
  EXPECT_EQ(cells[31 * 100], (ConsoleCell{u' ', 0x07}));
  // A page taller than the window (a size not yet taken): its top rows, as many as fit.
  cells = windows::WindowCells(page.data(), 30, true, {24, 80});
  ASSERT_EQ(cells.size(), 24u * 80u);
  EXPECT_EQ(cells.back(), (ConsoleCell{u'.', 0x1E}));
}

TEST(ConsoleCells, ASmallWindowShowsTheNoticeInsteadOfThePage) {
  const std::vector<Cell> page = Page(24);
  const std::u16string notice = u"Nolvex needs at least 80x24; this window is 79x30";
  std::vector<ConsoleCell> cells = windows::WindowCells(page.data(), 24, true, {30, 79});
  EXPECT_EQ(RowText(cells, 79, 0), notice + std::u16string(79 - notice.size(), u' '));
  EXPECT_EQ(RowText(cells, 79, 1), std::u16string(79, u' '));
  // Too narrow for the notice's line: it runs on into the next row.
  cells = windows::WindowCells(page.data(), 24, true, {10, 30});
  EXPECT_EQ(RowText(cells, 30, 0) + RowText(cells, 30, 1),
            u"Nolvex needs at least 80x24; this window is 30x10" + std::u16string(11, u' '));
  EXPECT_TRUE(windows::WindowCells(page.data(), 24, true, {0, 0}).empty());
}

}  // namespace
