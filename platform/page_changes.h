// What changed on the text page since a machine last looked: for each row, the row it stood
// at then, unchanged, or that it was written. The console notes every write to the page and
// every block of whole rows it moves (as the video BIOS's scroll moved them), so that a
// machine can show the next frame at the cost of what changed instead of the whole page.
//
// Convention: rows from 0; room for kMaxPageRows rows, whatever the page's size.
#pragma once

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/page_size.h"

namespace platform {

// Rows 0, 1, 2 and on: the journal of a page where nothing changed.
inline constexpr std::array<int, kMaxPageRows> kEachRowItself = [] {
  std::array<int, kMaxPageRows> rows{};
  for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = static_cast<int>(row);
  return rows;
}();

class PageChanges {
 public:
  static constexpr int kWritten = -1;

  PageChanges() { Restart(); }

  // Row row now holds what row CameFrom(row) held at the last Restart, or kWritten.
  int CameFrom(int row) const { return came_from_[Place(row)]; }
  const int* CameFrom() const { return came_from_.data(); }

  // Every row as it stands is the starting point.
  void Restart() { came_from_ = kEachRowItself; }

  void NoteWritten(int first_row, int last_row) {
    if (first_row == last_row) {  // the commonest: a write within one row
      NoteWritten(first_row);
      return;
    }
    first_row = std::max(first_row, 0);
    last_row = std::min(last_row, kMaxPageRows - 1);
    for (int row = first_row; row <= last_row; ++row) came_from_[Place(row)] = kWritten;
  }
  void NoteWritten(int row) {
    if (static_cast<unsigned>(row) < static_cast<unsigned>(kMaxPageRows))
      came_from_[Place(row)] = kWritten;
  }

  // Rows top to bottom moved up by `by` rows (down where negative): each row takes what the
  // row `by` below it had, and the rows that nothing moved into count as written.
  void NoteMoved(int top, int bottom, int by) {
    top = std::max(top, 0);
    bottom = std::min(bottom, kMaxPageRows - 1);
    const int count = bottom - top + 1;
    if (count <= 0 || by == 0) return;
    if (std::abs(by) >= count) {
      NoteWritten(top, bottom);
      return;
    }
    int* rows = came_from_.data() + top;
    const auto moved = static_cast<std::size_t>(count - std::abs(by)) * sizeof(int);
    if (by > 0) {
      std::memmove(rows, rows + by, moved);
      NoteWritten(bottom - by + 1, bottom);
    } else {
      std::memmove(rows - by, rows, moved);
      NoteWritten(top, top - by - 1);
    }
  }

 private:
  static std::size_t Place(int row) { return static_cast<std::size_t>(row); }

  std::array<int, kMaxPageRows> came_from_{};
};

// The end of the run of rows from `row` on that came from rows `by` further down (up where
// negative), up to `limit`: row r came from r + by where it holds what kEachRowItself holds
// there, so the run is compared with that in blocks, as a scroll brings long runs.
inline int EndOfMovedRun(const int* came_from, int row, int limit, int by) {
  constexpr int kAtOnce = 16;
  int end = row;
  // Indexed at end + by, a row of the page: a pointer by rows before the table's start (a move
  // down) would point outside it.
  while (limit - end >= kAtOnce && std::memcmp(came_from + end, kEachRowItself.data() + (end + by),
                                               kAtOnce * sizeof(int)) == 0) {
    end += kAtOnce;
  }
  while (end < limit && came_from[end] == end + by) ++end;
  return end;
}

}  // namespace platform
