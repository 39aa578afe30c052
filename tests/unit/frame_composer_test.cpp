// Frames read back by a terminal emulator (libvterm): whatever the composer sends, the
// emulated screen must show the wanted cells, frame after frame, for the codes of several
// real terminal types (with and without background-colour erase, sixteen, eight or no
// colours). And the byte counts that the shifting and the kept rendition exist for.
#include "platform/terminal/frame_composer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/terminal/terminal_codes.h"
#include "tests/support/cell_emulator.h"
#include "tests/support/known_rows.h"

namespace terminal {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

using Emulator = CellEmulator;

struct Terminal {
  const char* name;
  int colours;  // 0: none
};

const Terminal kTerminals[] = {
    {"xterm-256color", 16}, {"screen-256color", 16}, {"linux", 8}, {"vt100", 0}};

// A page for a terminal type: renditions it can show, text of printable ASCII and a few
// non-ASCII glyphs.
class PageMaker {
 public:
  PageMaker(int colours, unsigned seed) : random_(seed) {
    auto colour = [colours](int value) {
      return static_cast<int16_t>(colours == 0 ? -1 : value % colours);
    };
    renditions_ = {
        {colour(0), colour(7), 0},        {colour(15), colour(4), 0},
        {colour(14), colour(4), kBold},   {colour(7), colour(0), kUnderline},
        {colour(0), colour(7), kReverse}, {colour(3), colour(1), kBlink},
    };
  }

  ScreenCell RandomCell() {
    static constexpr char32_t kGlyphs[] = {U'a', U'Z', U'7', U'.', U' ',
                                           U' ', U'é', U'═', U'☺', U'█'};
    return ScreenCell{kGlyphs[random_() % std::size(kGlyphs)],
                      renditions_[random_() % renditions_.size()]};
  }

  // A row of text in one rendition with a blank tail, as the viewer draws its lines.
  void TextRow(std::vector<ScreenCell>& page, int row) {
    const Rendition rendition = renditions_[random_() % 3];
    const int length = static_cast<int>(random_() % kColumns);
    for (int column = 0; column < kColumns; ++column) {
      ScreenCell cell{U' ', rendition};
      if (column < length) cell.glyph = static_cast<char32_t>('a' + random_() % 26);
      page[static_cast<std::size_t>(row * kColumns + column)] = cell;
    }
  }

  unsigned Next(unsigned bound) { return random_() % bound; }

 private:
  std::mt19937 random_;
  std::vector<Rendition> renditions_;
};

void ExpectShows(const Emulator& emulator, const std::vector<ScreenCell>& page,
                 const std::string& context) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const ScreenCell shown = emulator.Cell(row, column);
      const ScreenCell& wanted = page[static_cast<std::size_t>(row * kColumns + column)];
      ASSERT_TRUE(LooksAlike(shown, wanted))
          << context << ": row " << row << " column " << column << " shows U+" << std::hex
          << static_cast<uint32_t>(shown.glyph);
    }
  }
}

// How a test gives the composer its rows: as one block of cells, with ids, or with ids and
// the rows that moved since the last frame.
enum class Given { kCells, kIds, kMoves };

// Every frame shows, whether the rows come with ids (as the full screen gives them) or not,
// and with the moves or without.
TEST(FrameComposer, EmulatedTerminalShowsEveryFrame) {
  for (const Given given : {Given::kCells, Given::kIds, Given::kMoves})
    for (const Terminal& terminal : kTerminals) {
      RowIds ids;
      TerminalCodes codes;
      ASSERT_TRUE(ReadTerminalCodesFor(terminal.name, codes)) << terminal.name;
      Emulator emulator(kRows, kColumns);
      ShownScreen shown;
      ForgetShownScreen(shown, kRows, kColumns);
      PageMaker maker(terminal.colours, 15);
      std::vector<ScreenCell> page(kRows * kColumns);
      for (int row = 0; row < kRows; ++row) maker.TextRow(page, row);
      for (int step = 0; step < 150; ++step) {
        const std::string context = std::string(terminal.name) + " given " +
                                    std::to_string(static_cast<int>(given)) + " step " +
                                    std::to_string(step);
        std::vector<int> came_from(kRows);
        for (int row = 0; row < kRows; ++row) came_from[static_cast<std::size_t>(row)] = row;
        auto moved = [&came_from](int from_row, int to_row, int by) {
          for (int row = from_row; row <= to_row; ++row)
            came_from[static_cast<std::size_t>(row)] = row + by;
        };
        auto written = [&came_from](int from_row, int to_row) {
          for (int row = from_row; row <= to_row; ++row)
            came_from[static_cast<std::size_t>(row)] = -1;
        };
        const int top = 1 + static_cast<int>(maker.Next(5)),
                  bottom = kRows - 2 - static_cast<int>(maker.Next(5));
        const int rows = 1 + static_cast<int>(maker.Next(3));
        auto row_at = [&](int row) { return page.begin() + row * kColumns; };
        switch (maker.Next(6)) {
          case 0:  // the text moves up, new rows come in at the bottom
            std::copy(row_at(top + rows), row_at(bottom + 1), row_at(top));
            for (int row = bottom + 1 - rows; row <= bottom; ++row) maker.TextRow(page, row);
            moved(top, bottom - rows, rows);
            written(bottom + 1 - rows, bottom);
            break;
          case 1:  // the text moves down
            std::copy_backward(row_at(top), row_at(bottom + 1 - rows), row_at(bottom + 1));
            for (int row = top; row < top + rows; ++row) maker.TextRow(page, row);
            moved(top + rows, bottom, -rows);
            written(top, top + rows - 1);
            break;
          case 2:  // scattered cells, the corners included
            for (int i = 0; i < 30; ++i) {
              const unsigned at = maker.Next(kRows * kColumns);
              page[at] = maker.RandomCell();
              written(static_cast<int>(at) / kColumns, static_cast<int>(at) / kColumns);
            }
            page.back() = maker.RandomCell();
            page.front() = maker.RandomCell();
            written(0, 0);
            written(kRows - 1, kRows - 1);
            break;
          case 3:  // every row new
            for (int row = 0; row < kRows; ++row) maker.TextRow(page, row);
            written(0, kRows - 1);
            break;
          case 4:  // a block moves down over rows, the rows it leaves keep what they showed
            std::copy_backward(row_at(top), row_at(bottom + 1 - rows), row_at(bottom + 1));
            moved(top + rows, bottom, -rows);
            break;
          default:  // a blank screen
            std::fill(page.begin(), page.end(), ScreenCell{U' ', page.front().rendition});
            written(0, kRows - 1);
        }
        if (maker.Next(4) == 0) ForgetShownScreen(shown, kRows, kColumns);  // a resume: all unknown
        std::string out;
        const FrameCursor cursor{static_cast<int>(maker.Next(kRows)),
                                 static_cast<int>(maker.Next(kColumns)), maker.Next(2) == 0};
        if (given != Given::kCells) {
          std::vector<const ScreenCell*> row_cells;
          row_cells.reserve(kRows);
          for (int row = 0; row < kRows; ++row) row_cells.push_back(page.data() + row * kColumns);
          WantedScreen wanted{row_cells.data(), ids.For(page.data(), kRows, kColumns)};
          const std::vector<MovedRows> blocks = MovedBlocks(came_from.data(), kRows);
          if (given == Given::kMoves) {
            wanted.moves_known = true;
            wanted.moved = blocks.data();
            wanted.moved_count = static_cast<int>(blocks.size());
          }
          ComposeFrame(shown, codes, true, wanted, cursor, out);
        } else {
          ComposeFrame(shown, codes, true, page.data(), cursor, out);
        }
        emulator.Feed(out);
        ExpectShows(emulator, page, context);
        if (HasFatalFailure()) return;
      }
    }
}

// With ids (as the full screen gives them) and without, and with the moves.
class XtermFrames : public ::testing::TestWithParam<Given> {
 protected:
  void SetUp() override {
    came_from_.resize(kRows);
    Restart();
    ASSERT_TRUE(ReadTerminalCodesFor("xterm-256color", codes_));
    ForgetShownScreen(shown_, kRows, kColumns);
    page_.assign(kRows * kColumns, ScreenCell{U' ', text_});
    for (int row = 1; row < kRows - 1; ++row)
      Write(row, 0, "Line " + std::to_string(row) + " of the text", text_);
    for (int column = 0; column < kColumns; ++column)
      page_[(kRows - 1) * kColumns + column] = {U' ', status_};
    Compose();
  }

  void Restart() {
    for (int row = 0; row < kRows; ++row) came_from_[static_cast<std::size_t>(row)] = row;
  }

  void Write(int row, int column, const std::string& text, Rendition rendition) {
    came_from_[static_cast<std::size_t>(row)] = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
      page_[static_cast<std::size_t>(row * kColumns + column) + i] =
          ScreenCell{static_cast<char32_t>(text[i]), rendition};
    }
  }

  std::string Compose() {
    std::string out;
    if (GetParam() != Given::kCells) {
      std::vector<const ScreenCell*> rows;
      rows.reserve(kRows);
      for (int row = 0; row < kRows; ++row) rows.push_back(page_.data() + row * kColumns);
      WantedScreen wanted{rows.data(), ids_.For(page_.data(), kRows, kColumns)};
      const std::vector<MovedRows> blocks = MovedBlocks(came_from_.data(), kRows);
      if (GetParam() == Given::kMoves) {
        wanted.moves_known = true;
        wanted.moved = blocks.data();
        wanted.moved_count = static_cast<int>(blocks.size());
      }
      ComposeFrame(shown_, codes_, true, wanted, FrameCursor{0, 0, false}, out);
    } else {
      ComposeFrame(shown_, codes_, true, page_.data(), FrameCursor{0, 0, false}, out);
    }
    Restart();
    emulator_.Feed(out);
    return out;
  }

  // The text rows move up one; a new line comes in at the bottom, the status changes a digit.
  std::string ScrollUp(int line) {
    std::copy(page_.begin() + 2 * kColumns, page_.begin() + (kRows - 1) * kColumns,
              page_.begin() + kColumns);
    for (int row = 1; row < kRows - 2; ++row) came_from_[static_cast<std::size_t>(row)] = row + 1;
    std::fill(page_.begin() + (kRows - 2) * kColumns, page_.begin() + (kRows - 1) * kColumns,
              ScreenCell{U' ', text_});
    Write(kRows - 2, 0, "Line " + std::to_string(line) + " of the text", text_);
    Write(kRows - 1, 70, std::to_string(line % 10), status_);
    return Compose();
  }

  const Rendition text_{0, 7, 0};
  const Rendition status_{15, 4, 0};
  TerminalCodes codes_;
  ShownScreen shown_;
  std::vector<ScreenCell> page_;
  RowIds ids_;
  std::vector<int> came_from_;  // where each row was at the last frame (-1: written)
  Emulator emulator_{kRows, kColumns};
};

INSTANTIATE_TEST_SUITE_P(Given, XtermFrames,
                         ::testing::Values(Given::kCells, Given::kIds, Given::kMoves));

TEST_P(XtermFrames, AnUnchangedFrameSendsNothing) { EXPECT_EQ(Compose(), ""); }

// A one-line scroll is the scroll region, a line feed, the new row and the changed status
// cell with a few moves and rendition changes: nowhere near a repaint of the 23 rows that
// moved (some 500 bytes).
TEST_P(XtermFrames, OneLineScrollSendsTheNewRowOnly) {
  const std::size_t new_row = std::string("Line 25 of the text").size();
  for (int line = 25; line < 30; ++line) {
    const std::string out = ScrollUp(line);
    EXPECT_LE(out.size(), new_row + 45)
        << "scroll to line " << line << ": " << out.size() << " bytes";
  }
  ExpectShows(emulator_, page_, "after the scrolls");
}

// The rendition stays set from one frame to the next: a frame that writes in it sends no
// rendition code at all.
TEST_P(XtermFrames, RenditionIsKeptAcrossFrames) {
  Write(5, 10, "x", text_);
  Compose();
  Write(7, 20, "y", text_);
  const std::string out = Compose();
  EXPECT_EQ(out.find('m'), std::string::npos) << out;
  EXPECT_EQ(out.back(), 'y');
  ExpectShows(emulator_, page_, "after the change");
}

// A shift's worth is the rows it saves drawing less the rows it empties that already showed
// what they should: moving one full row into place by a shift that empties another full row
// saves nothing, and the frame draws the one row instead.
TEST_P(XtermFrames, NoShiftThatEmptiesAsMuchAsItSaves) {
  for (const int moved_by : {1, -1}) {
    SCOPED_TRACE(moved_by > 0 ? "up" : "down");
    SetUp();
    for (int row = 1; row < kRows - 1; ++row)
      Write(row, 0, std::string(kColumns, static_cast<char>('A' + row)), text_);
    Compose();
    // Row 10 shows what row 10 + moved_by shows; the row a shift would empty keeps its text.
    std::copy(page_.begin() + (10 + moved_by) * kColumns,
              page_.begin() + (11 + moved_by) * kColumns, page_.begin() + 10 * kColumns);
    came_from_[10] = 10 + moved_by;
    const std::string out = Compose();
    EXPECT_LE(out.size(), static_cast<std::size_t>(kColumns + 12)) << out;
    ExpectShows(emulator_, page_, "after the change");
  }
}

// After the last column of a row the cursor waits to wrap (xterm's am and xenl); with
// automatic margins turned off (rmam) it stays on that column. Either way a frame that then
// changes the same cell again must go there first, not write where the cursor seems to be.
TEST_P(XtermFrames, TheCellAfterWhichTheCursorWaitsCanBeWrittenAgain) {
  for (const bool margins : {true, false}) {
    SCOPED_TRACE(margins ? "automatic margins" : "automatic margins off");
    SetUp();
    if (!margins) {
      emulator_.Feed(codes_.rmam);
      codes_.wraps_at_margin = false;
    }
    for (const int row : {0, 5, kRows - 2}) {
      for (const char glyph : {'x', 'y'}) {
        Write(row, kColumns - 1, std::string(1, glyph), text_);
        Compose();
        ExpectShows(emulator_, page_, std::string("row ") + std::to_string(row) + " " + glyph);
      }
    }
  }
}

}  // namespace
}  // namespace terminal
