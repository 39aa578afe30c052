// What a caller of the frame composer knows of its rows beyond their cells, as the full screen
// keeps it: ids (the same cells, the same id, in this frame and every one before it) and the
// rows not where they were in the last frame, as blocks. For the frame tests and the frame
// fuzz target.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/terminal/frame_composer.h"

namespace terminal {

class RowIds {
 public:
  // The ids of rows of `columns` cells each, one after another.
  const uint64_t* For(const ScreenCell* cells, int rows, int columns) {
    ids_.resize(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
      std::u32string key;
      for (int column = 0; column < columns; ++column) {
        const ScreenCell& cell = cells[static_cast<std::size_t>(row * columns + column)];
        key += cell.glyph;
        key += static_cast<char32_t>((cell.rendition.foreground + 1) |
                                     (cell.rendition.background + 1) << 8 |
                                     cell.rendition.flags << 16);
      }
      auto [at, added] = known_.try_emplace(key, known_.size() + 1);
      ids_[static_cast<std::size_t>(row)] = at->second;
    }
    return ids_.data();
  }

 private:
  std::map<std::u32string, uint64_t> known_;
  std::vector<uint64_t> ids_;
};

// The rows not where they were, as blocks (WantedScreen::moved), from the row each row was at
// in the last frame (-1: written).
inline std::vector<MovedRows> MovedBlocks(const int* came_from, int rows) {
  std::vector<MovedRows> blocks;
  for (int row = 0; row < rows;) {
    const int from = came_from[row];
    if (from == row) {
      ++row;
      continue;
    }
    int last = row;
    while (last + 1 < rows &&
           (from < 0 ? came_from[last + 1] < 0 : came_from[last + 1] == from + last + 1 - row))
      ++last;
    blocks.push_back({row, last, from});
    row = last + 1;
  }
  return blocks;
}

}  // namespace terminal
