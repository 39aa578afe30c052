// Cursor moves. A cursor in the pending wrap after a row's last column is left only by a
// carriage return or an absolute move, whose meaning there no terminal disputes. A move is
// chosen by the sizes of its candidates, and only the chosen one is made.
#include "platform/terminal/cursor_moves.h"

#include "platform/terminal/rendition_codes.h"

namespace terminal {
namespace {

constexpr int kMostLineFeeds = 4;

enum class Along { kNone, kColumn, kRight };  // no move along the row, hpa, cuf

struct Move {
  std::size_t size = 0;
  bool absolute = true;
  bool carriage_return = false;
  int line_feeds = 0;
  Along along = Along::kNone;
};

// A move along the row from column `from` (known) to `to`: none where it cannot be made.
std::pair<Along, std::size_t> AlongRow(const TerminalCodes& codes, int from, int to) {
  if (from == to) return {Along::kNone, 0};
  std::pair<Along, std::size_t> best{Along::kNone, 0};
  if (!codes.hpa.empty()) best = {Along::kColumn, codes.hpa.Size(to)};
  if (to > from && !codes.cuf.empty()) {
    const std::size_t right = codes.cuf.Size(to - from);
    if (best.first == Along::kNone || right < best.second) best = {Along::kRight, right};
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

Move CheapestMove(const ShownScreen& shown, const TerminalCodes& codes, int row, int column) {
  Move best;
  best.size = codes.cup.Size(row, column);
  if (shown.cursor_row < 0) return best;
  int feeds = 0;
  if (row != shown.cursor_row) {
    if (!CanFeedDown(shown, codes, row)) return best;
    feeds = row - shown.cursor_row;
  }
  const std::size_t down = static_cast<std::size_t>(feeds) * codes.cud1.size();
  auto consider = [&](bool carriage_return, int from) {
    const auto [along, size] = AlongRow(codes, from, column);
    if (from != column && along == Along::kNone) return;
    const std::size_t total = (carriage_return ? codes.cr.size() : 0) + down + size;
    if (total < best.size) best = Move{total, false, carriage_return, feeds, along};
  };
  if (shown.cursor_column >= 0) consider(false, shown.cursor_column);
  if (!codes.cr.empty()) consider(true, 0);
  return best;
}

}  // namespace

std::size_t MoveCost(const ShownScreen& shown, const TerminalCodes& codes, int row, int column) {
  if (shown.cursor_row == row && shown.cursor_column == column) return 0;
  return CheapestMove(shown, codes, row, column).size;
}

void MoveCursor(ShownScreen& shown, const TerminalCodes& codes, int row, int column,
                std::string& out) {
  if (shown.cursor_row == row && shown.cursor_column == column) return;
  if (!codes.move_in_standout && shown.rendition_known &&
      (shown.rendition.flags & kAttributes) != 0) {
    ResetRendition(shown, codes, out);  // this terminal may garble a move made with an attribute on
  }
  const Move move = CheapestMove(shown, codes, row, column);
  if (move.absolute) {
    codes.cup.AppendTo(out, row, column);
  } else {
    const int from = move.carriage_return ? 0 : shown.cursor_column;
    if (move.carriage_return) out += codes.cr;
    for (int i = 0; i < move.line_feeds; ++i) out += codes.cud1;
    if (move.along == Along::kColumn) codes.hpa.AppendTo(out, column);
    if (move.along == Along::kRight) codes.cuf.AppendTo(out, column - from);
  }
  shown.cursor_row = row;
  shown.cursor_column = column;
}

}  // namespace terminal
