// Cursor moves. A cursor in the pending wrap after a row's last column is left only by a
// carriage return or an absolute move, whose meaning there no terminal disputes. A move is
// chosen by the sizes of its candidates, and only the chosen one is made. The absolute move
// "ESC [ row ; column H" leaves out a column of one ("ESC [ row H"), and both where the
// cursor goes home ("ESC [ H"), as the sequence's parameters default to one.
#include "platform/terminal/cursor_moves.h"

#include <charconv>

#include "platform/terminal/rendition_codes.h"

namespace terminal {
namespace {

constexpr int kMostLineFeeds = 4;
constexpr int kMostSteps = 4;  // of cuu1 or cub1 in a row

enum class Along { kNone, kColumn, kRight, kLeft };  // no move along the row, hpa, cuf, cub1s
enum class Upright { kNone, kDown, kUp };            // cud1s, cuu1s

struct Move {
  std::size_t size = 0;
  bool absolute = true;
  bool carriage_return = false;
  Upright upright = Upright::kNone;
  int rows = 0;
  Along along = Along::kNone;
};

std::size_t Digits(int value) {
  std::size_t count = 1;
  for (; value >= 10; value /= 10) ++count;
  return count;
}

std::size_t AbsoluteSize(const TerminalCodes& codes, int row, int column) {
  if (!codes.cup.IsCsiPair('H')) return codes.cup.Size(row, column);
  if (row == 0 && column == 0) return 3;
  return 3 + Digits(row + 1) + (column == 0 ? 0 : 1 + Digits(column + 1));
}

void AppendAbsolute(const TerminalCodes& codes, int row, int column, std::string& out) {
  if (!codes.cup.IsCsiPair('H') || column != 0) {
    codes.cup.AppendTo(out, row, column);
    return;
  }
  out += "\x1b[";
  if (row != 0) {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, row + 1).ptr);
  }
  out += 'H';
}

// A move along the row from column `from` (known) to `to`: none where it cannot be made.
std::pair<Along, std::size_t> AlongRow(const TerminalCodes& codes, int from, int to) {
  if (from == to) return {Along::kNone, 0};
  std::pair<Along, std::size_t> best{Along::kNone, 0};
  auto consider = [&best](Along along, std::size_t size) {
    if (best.first == Along::kNone || size < best.second) best = {along, size};
  };
  if (!codes.hpa.empty()) consider(Along::kColumn, codes.hpa.Size(to));
  if (to > from && !codes.cuf.empty()) consider(Along::kRight, codes.cuf.Size(to - from));
  if (to < from && from - to <= kMostSteps && !codes.cub1.empty())
    consider(Along::kLeft, static_cast<std::size_t>(from - to) * codes.cub1.size());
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

// Steps up from the cursor's row to `row` neither stop at the scroll region's top nor scroll
// there (as a reverse index would).
bool CanStepUp(const ShownScreen& shown, const TerminalCodes& codes, int row) {
  const int rows = shown.cursor_row - row;
  if (codes.cuu1.empty() || rows < 1 || rows > kMostSteps || shown.region_top < 0) return false;
  return shown.cursor_row < shown.region_top || row >= shown.region_top;
}

Move CheapestMove(const ShownScreen& shown, const TerminalCodes& codes, int row, int column) {
  Move best;
  best.size = AbsoluteSize(codes, row, column);
  if (shown.cursor_row < 0) return best;
  Upright upright = Upright::kNone;
  std::size_t vertical = 0;
  const int rows = std::abs(row - shown.cursor_row);
  if (row > shown.cursor_row) {
    if (!CanFeedDown(shown, codes, row)) return best;
    upright = Upright::kDown;
    vertical = static_cast<std::size_t>(rows) * codes.cud1.size();
  } else if (row < shown.cursor_row) {
    if (!CanStepUp(shown, codes, row)) return best;
    upright = Upright::kUp;
    vertical = static_cast<std::size_t>(rows) * codes.cuu1.size();
  }
  auto consider = [&](bool carriage_return, int from) {
    const auto [along, size] = AlongRow(codes, from, column);
    if (from != column && along == Along::kNone) return;
    const std::size_t total = (carriage_return ? codes.cr.size() : 0) + vertical + size;
    if (total < best.size) best = Move{total, false, carriage_return, upright, rows, along};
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
    AppendAbsolute(codes, row, column, out);
  } else {
    const int from = move.carriage_return ? 0 : shown.cursor_column;
    if (move.carriage_return) out += codes.cr;
    for (int i = 0; i < move.rows && move.upright != Upright::kNone; ++i)
      out += move.upright == Upright::kDown ? codes.cud1 : codes.cuu1;
    if (move.along == Along::kColumn) codes.hpa.AppendTo(out, column);
    if (move.along == Along::kRight) codes.cuf.AppendTo(out, column - from);
    for (int i = column; move.along == Along::kLeft && i < from; ++i) out += codes.cub1;
  }
  shown.cursor_row = row;
  shown.cursor_column = column;
}

}  // namespace terminal
