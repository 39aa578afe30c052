// The page's record of its changes, and the wanted screen made from it: the rows it names as
// moved or kept are taken unlooked at, so a screen made by it must be the screen made by a
// look at every row, frame after frame.
#include "platform/page_changes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/terminal/wanted_page.h"

namespace {

using platform::Cell;
using platform::kPageColumns;
using platform::PageChanges;

// Checks the record of moved and written rows first alone, then through the screens made from it.
// CameFrom reads the record out as one list, in which each row holds the number of its old row or
// kWritten. RandomPage supplies repeatable page contents and the random choices for the long test.
// That test changes page and record together, makes one screen with the record and one without it,
// and demands that both agree; the ids of one frame are kept to check the next.
std::vector<int> CameFrom(const PageChanges& changes, int rows) {
  std::vector<int> rows_from;
  rows_from.reserve(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) rows_from.push_back(changes.CameFrom(row));
  return rows_from;
}

TEST(PageChanges, MovesAndWritesComposeUntilRestarted) {
  constexpr int W = PageChanges::kWritten;
  struct Case {
    const char* what;
    void (*apply)(PageChanges&);
    std::vector<int> came_from;  // of rows 0 to 5
  };
  // NoteMoved takes the first row, the last row and the distance: row r of the block takes what
  // stood at r plus the distance. Up by one in rows 1 to 4 gives row 1 the old row 2, while row 4
  // would need row 5, outside the block, and so counts as written.
  const Case kCases[] = {
      {"nothing", [](PageChanges&) {}, {0, 1, 2, 3, 4, 5}},
      {"up by one", [](PageChanges& c) { c.NoteMoved(1, 4, 1); }, {0, 2, 3, 4, W, 5}},
      {"down by two", [](PageChanges& c) { c.NoteMoved(1, 4, -2); }, {0, W, W, 1, 2, 5}},
      {"further than the block", [](PageChanges& c) { c.NoteMoved(1, 2, 3); }, {0, W, W, 3, 4, 5}},
      {"a row written", [](PageChanges& c) { c.NoteWritten(3, 3); }, {0, 1, 2, W, 4, 5}},
      {"rows written, one out of bounds",
       [](PageChanges& c) { c.NoteWritten(-1, 1); },
       {W, W, 2, 3, 4, 5}},
      {"up, then down again",
       [](PageChanges& c) {
         // The first move leaves 1, 2, 3, 4, 5, W. The second shifts that list down to W, 1, 2, 3,
         // 4, 5, so rows 1 to 5 are home again, but the old row 0 is lost for good.
         c.NoteMoved(0, 5, 1);
         c.NoteMoved(0, 5, -1);
       },
       {W, 1, 2, 3, 4, 5}},
      {"a write, then a move carries it",
       [](PageChanges& c) {
         // The write leaves 0, 1, W, 3, 4, 5; the move then takes the W up to row 1 and adds
         // another at row 5, where nothing comes in.
         c.NoteWritten(2, 2);
         c.NoteMoved(0, 5, 1);
       },
       {1, W, 3, 4, 5, W}},
      {"restarted",
       [](PageChanges& c) {
         c.NoteMoved(0, 5, 2);
         c.Restart();
       },
       {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& test : kCases) {
    PageChanges changes;
    test.apply(changes);
    EXPECT_EQ(CameFrom(changes, 6), test.came_from) << test.what;
  }
}

TEST(PageChanges, EndOfMovedRunFindsWhereTheRunBreaks) {
  // Every row comes from the one below it, a run at distance 1, except row 70, which breaks it.
  std::vector<int> came_from(100);
  for (int row = 0; row < 100; ++row) came_from[static_cast<std::size_t>(row)] = row + 1;
  came_from[70] = PageChanges::kWritten;
  // The result is the first row that does not belong to the run, so the run itself is rows 3 to
  // 69.
  EXPECT_EQ(platform::EndOfMovedRun(came_from.data(), 3, 99, 1), 70);
  EXPECT_EQ(platform::EndOfMovedRun(came_from.data(), 71, 99, 1), 99);  // up to the limit
  EXPECT_EQ(platform::EndOfMovedRun(came_from.data(), 71, 80, 1), 80);
  EXPECT_EQ(platform::EndOfMovedRun(came_from.data(), 70, 99, 1), 70);  // no run at all
  // The rows are at distance 1, not -1, so the run ends where it starts.
  EXPECT_EQ(platform::EndOfMovedRun(came_from.data(), 3, 99, -1), 3);
}

// A page of rows that differ, each of its own text in one of a few attributes.
class RandomPage {
 public:
  // A fixed seed makes each run repeat the same pages and steps. NewRow needs both members, which
  // are set up before the body runs.
  RandomPage(int rows, unsigned seed) : cells_(Index(rows) * kPageColumns), random_(seed) {
    for (int row = 0; row < rows; ++row) NewRow(row);
  }

  void NewRow(int row) {
    static constexpr uint8_t kAttributes[] = {0x70, 0x1F, 0x07, 0x74};
    const uint8_t attribute = kAttributes[random_() % std::size(kAttributes)];
    // The length stays below the page's width, so the last column is always blank.
    const int length = static_cast<int>(random_() % kPageColumns);
    // A few texts only, so that rows come again and are found by their hash.
    const unsigned text = random_() % 6;
    for (int column = 0; column < kPageColumns; ++column) {
      // The letters run on from the text's number and wrap after z: text 3 has 'd' in column 0 and
      // 'c' in column 25.
      const auto character = static_cast<uint8_t>(
          column < length ? 'a' + (text + static_cast<unsigned>(column)) % 26 : ' ');
      At(row, column) = {character, attribute};
    }
  }
  void MoveRows(int top, int bottom, int by) {  // as the console's scroll moves them
    // Rows are read from a copy because they are overwritten in place: with a distance of -1, row
    // 2 would otherwise take row 1 after it had changed.
    std::vector<Cell> moved(cells_);
    for (int row = top; row <= bottom; ++row) {
      const int from = row + by;
      // A row whose source lies outside the block gets new text, just as NoteMoved marks it
      // written.
      if (from >= top && from <= bottom) {
        for (int column = 0; column < kPageColumns; ++column)
          At(row, column) = moved[Place(from, column)];
      } else {
        NewRow(row);
      }
    }
  }
  Cell& At(int row, int column) { return cells_[Place(row, column)]; }
  const Cell* Cells() const { return cells_.data(); }
  unsigned Next(unsigned bound) { return random_() % bound; }

 private:
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
  static std::size_t Place(int row, int column) {
    return Index(row) * kPageColumns + Index(column);
  }
  std::vector<Cell> cells_;
  std::mt19937 random_;
};

TEST(WantedPageByChanges, ShowsWhatALookAtEveryRowShows) {
  using terminal::ScreenCell;
  // Each byte gets a character of its own, so that a wrong byte cannot pass for the right one.
  std::array<ScreenCell, 256> glyphs{};
  for (int byte = 0; byte < 256; ++byte)
    glyphs[static_cast<std::size_t>(byte)] = ScreenCell{static_cast<char32_t>(byte), {}};
  constexpr int kRows = 30;
  // The second round has five terminal rows more than the page fills.
  for (const int terminal_rows : {kRows, kRows + 5}) {
    RandomPage page(kRows, 7);
    PageChanges changes;
    // Each page lives through all 300 steps, so an error carried over from an earlier frame shows
    // up later.
    terminal::WantedPage by_changes, by_looking;
    terminal::ResizeWantedPage(by_changes, terminal_rows, 100);
    terminal::ResizeWantedPage(by_looking, terminal_rows, 100);
    std::vector<uint64_t> last_ids;
    for (int step = 0; step < 300; ++step) {
      SCOPED_TRACE("step " + std::to_string(step) + ", terminal rows " +
                   std::to_string(terminal_rows));
      // The top is 0 to 4 and the bottom 25 to 29, so a block has at least 21 rows; the distance
      // runs from -2 to 2, and 0 moves nothing.
      const int top = static_cast<int>(page.Next(5)),
                bottom = kRows - 1 - static_cast<int>(page.Next(5));
      const int by = static_cast<int>(page.Next(5)) - 2;
      switch (page.Next(4)) {
        case 0:
          page.MoveRows(top, bottom, by);
          changes.NoteMoved(top, bottom, by);
          break;
        case 1: {  // a row written again as it stood, or anew
          const int row = static_cast<int>(page.Next(kRows));
          // Half the time the row is noted as written though it is unchanged: the record may name
          // too many rows as written, but a changed row left out would keep its old picture.
          if (page.Next(2) == 0) page.NewRow(row);
          changes.NoteWritten(row, row);
          break;
        }
        case 2: {  // a row takes another's text
          const int row = static_cast<int>(page.Next(kRows)),
                    other = static_cast<int>(page.Next(kRows));
          for (int column = 0; column < kPageColumns; ++column)
            page.At(row, column) = page.At(other, column);
          changes.NoteWritten(row, row);
          break;
        }
        default:
          break;  // nothing changed
      }
      const terminal::WantedScreen made =
          terminal::MakeWantedPage(by_changes, glyphs, terminal::ColourDepth::kSixteen,
                                   page.Cells(), kRows, false, &changes);
      const terminal::WantedScreen looked = terminal::MakeWantedPage(
          by_looking, glyphs, terminal::ColourDepth::kSixteen, page.Cells(), kRows, false);
      for (int row = 0; row < terminal_rows; ++row) {
        for (int column = 0; column < 100; ++column) {
          ASSERT_EQ(made.rows[row][column], looked.rows[row][column])
              << "row " << row << " column " << column;
        }
        ASSERT_EQ(made.visible[row], looked.visible[row]) << "row " << row;
        ASSERT_EQ(made.plain_from[row], looked.plain_from[row]) << "row " << row;
      }
      // Every row not listed as moved has the id it had; a moved one the id of its old row.
      if (step > 0) {
        // The first frame has no earlier ids to be held against, so the check begins with the
        // second.
        ASSERT_TRUE(made.moves_known);
        std::vector<int> from(static_cast<std::size_t>(terminal_rows));
        for (int row = 0; row < terminal_rows; ++row) from[static_cast<std::size_t>(row)] = row;
        // Rows start as their own source, and each listed block overrides that. A block from 4 to
        // 9 with from 5 gives row 4 the old row 5 and row 9 the old row 10; a negative from means
        // no old row, and the id is not checked.
        for (int block = 0; block < made.moved_count; ++block) {
          const terminal::MovedRows& moved = made.moved[block];
          for (int row = moved.first; row <= moved.last; ++row)
            from[static_cast<std::size_t>(row)] =
                moved.from < 0 ? -1 : moved.from + row - moved.first;
        }
        for (int row = 0; row < terminal_rows; ++row) {
          const int old = from[static_cast<std::size_t>(row)];
          if (old < 0) continue;
          ASSERT_EQ(made.ids[row], last_ids[static_cast<std::size_t>(old)]) << "row " << row;
        }
      }
      // The ids are copied after the check, so that the next step compares with this frame.
      last_ids.assign(made.ids, made.ids + terminal_rows);
    }
  }
}

}  // namespace
