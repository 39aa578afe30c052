// The text page a machine holds: kPageColumns by Rows() cells, stored row by row from the top
// left, and the one rule by which a new terminal size changes its number of rows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/machine.h"

namespace platform {

class TextPage {
 public:
  enum class Room : uint8_t {
    kForLargest,  // room for the largest page from the start: a new size never moves the cells
                  // and never allocates in the key loop
    kExact,       // exactly the page, so that a write past it leaves what was allocated (as
                  // AddressSanitizer sees in the tests)
  };

  TextPage(int rows, Room room) : room_(room) {
    if (room == Room::kForLargest)
      cells_.reserve(static_cast<std::size_t>(kMaxPageRows) * kPageColumns);
    Resize(rows);
  }

  int Rows() const { return rows_; }
  Cell* Cells() { return cells_.data(); }
  std::span<Cell> AllCells() { return cells_; }
  std::span<const Cell> AllCells() const { return cells_; }

  // The rows a terminal of this size gives the page.
  static int RowsFor(ScreenSize size) { return std::min(size.rows, kMaxPageRows); }

  // A size that HoldsPage gives the page RowsFor(size) rows, the rows both sizes share kept as
  // they were; a smaller size leaves the page as it is.
  void Follow(ScreenSize size) {
    if (HoldsPage(size)) Resize(RowsFor(size));
  }

 private:
  void Resize(int rows) {
    rows_ = rows;
    cells_.resize(static_cast<std::size_t>(rows) * kPageColumns);
    if (room_ == Room::kExact) cells_.shrink_to_fit();
  }

  Room room_;
  int rows_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace platform
