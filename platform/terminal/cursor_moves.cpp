// Cursor moves. A cursor in the pending wrap after a row's last column is left only by a
// carriage return or an absolute move, whose meaning there no terminal disputes.
#include "platform/terminal/cursor_moves.h"

#include "platform/terminal/rendition_codes.h"

namespace terminal {
namespace {

constexpr int kMostLineFeeds = 4;

// A move along the row from column `from` (known) to `to`.
std::string AlongRow(const TerminalCodes& codes, int from, int to) {
  if (from == to) return {};
  std::string best;
  if (!codes.hpa.empty()) best = Expand(codes.hpa, to);
  if (to > from && !codes.cuf.empty()) {
    std::string right = Expand(codes.cuf, to - from);
    if (best.empty() || right.size() < best.size()) best = std::move(right);
  }
  return best;
}

// Line feeds from the cursor's row down to `row` never scroll.
bool CanFeedDown(const ShownScreen& shown, const TerminalCodes& codes, int row) {
  const int rows = row - shown.cursor_row;
  if (codes.cud1.empty() || rows < 1 || rows > kMostLineFeeds) return false;
  if (codes.cud1 != "\n") return true;
  if (shown.region_bottom < 0) return false;
  return !(shown.cursor_row <= shown.region_bottom && shown.region_bottom < row);
}

std::string CheapestMove(const ShownScreen& shown, const TerminalCodes& codes, int row,
                         int column) {
  std::string best = Expand(codes.cup, row, column);
  auto consider = [&best](std::string candidate, bool possible) {
    if (possible && candidate.size() < best.size()) best = std::move(candidate);
  };
  if (shown.cursor_row < 0) return best;
  const bool column_known = shown.cursor_column >= 0;
  std::string down;
  if (row != shown.cursor_row) {
    if (!CanFeedDown(shown, codes, row)) return best;
    for (int r = shown.cursor_row; r < row; ++r) down += codes.cud1;
  }
  if (column_known) {
    const std::string along = AlongRow(codes, shown.cursor_column, column);
    consider(down + along, shown.cursor_column == column || !along.empty());
  }
  if (!codes.cr.empty()) {
    const std::string along = AlongRow(codes, 0, column);
    consider(codes.cr + down + along, column == 0 || !along.empty());
  }
  return best;
}

}  // namespace

std::size_t MoveCost(const ShownScreen& shown, const TerminalCodes& codes, int row, int column) {
  if (shown.cursor_row == row && shown.cursor_column == column) return 0;
  return CheapestMove(shown, codes, row, column).size();
}

void MoveCursor(ShownScreen& shown, const TerminalCodes& codes, int row, int column,
                std::string& out) {
  if (shown.cursor_row == row && shown.cursor_column == column) return;
  if (!codes.move_in_standout && shown.rendition_known &&
      (shown.rendition.flags & kAttributes) != 0) {
    ResetRendition(shown, codes, out);  // this terminal may garble a move made with an attribute on
  }
  out += CheapestMove(shown, codes, row, column);
  shown.cursor_row = row;
  shown.cursor_column = column;
}

}  // namespace terminal
