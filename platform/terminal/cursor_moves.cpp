// Cursor moves. A cursor in the pending wrap after a row's last column is left only by a
// carriage return or an absolute move, whose meaning there no terminal disputes. A move is
// chosen by the sizes of its candidates, and only the chosen one is made. The absolute move
// "ESC [ row ; column H" leaves out a column of one ("ESC [ row H"), and both where the
// cursor goes home ("ESC [ H"), as the sequence's parameters default to one.
#include "platform/terminal/cursor_moves.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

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

std::size_t AbsoluteSize(const TerminalCodes& codes, int row, int column) {
  if (!codes.cup.IsCsiPair('H')) return codes.cup.Size(row, column);
  if (row == 0 && column == 0) return 3;
  return 3 + DecimalDigits(row + 1) + (column == 0 ? 0 : 1 + DecimalDigits(column + 1));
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

constexpr std::size_t kNoMove = SIZE_MAX;

// A move along the row from column `from` (known) to `to`: kNone where it cannot be made.
// to_column: the size of hpa to `to`, kNoMove without hpa.
std::pair<Along, std::size_t> AlongRow(const TerminalCodes& codes, std::size_t to_column, int from,
                                       int to) {
  if (from == to) return {Along::kNone, 0};
  std::pair<Along, std::size_t> best{to_column == kNoMove ? Along::kNone : Along::kColumn,
                                     to_column};
  if (to > from && !codes.cuf.empty()) {
    const std::size_t size = codes.cuf.Size(to - from);
    if (size < best.second) best = {Along::kRight, size};
  }
  if (to < from && from - to <= kMostSteps && !codes.cub1.empty()) {
    const std::size_t size = static_cast<std::size_t>(from - to) * codes.cub1.size();
    if (size < best.second) best = {Along::kLeft, size};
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
  const std::size_t to_column = codes.hpa.empty() ? kNoMove : codes.hpa.Size(column);
  // From the cursor's column, then from a carriage return's.
  if (shown.cursor_column >= 0) {
    const auto [along, size] = AlongRow(codes, to_column, shown.cursor_column, column);
    if ((along != Along::kNone || shown.cursor_column == column) && vertical + size < best.size)
      best = Move{vertical + size, false, false, upright, rows, along};
  }
  if (!codes.cr.empty()) {
    const auto [along, size] = AlongRow(codes, to_column, 0, column);
    const std::size_t total = codes.cr.size() + vertical + size;
    if ((along != Along::kNone || column == 0) && total < best.size)
      best = Move{total, false, true, upright, rows, along};
  }
  return best;
}

}  // namespace

std::size_t MoveCost(const ShownScreen& shown, const TerminalCodes& codes, int row, int column) {
  if (shown.cursor_row == row && shown.cursor_column == column) return 0;
  return CheapestMove(shown, codes, row, column).size;
}

std::size_t LeastMoveRight(const TerminalCodes& codes) {
  auto least = [](const ParameterCode& code) { return code.empty() ? kNoMove : code.LeastSize(); };
  const std::size_t along = std::min(least(codes.hpa), least(codes.cuf));
  const std::size_t after_return =
      codes.cr.empty() || along == kNoMove ? kNoMove : codes.cr.size() + along;
  if (codes.cup.empty()) return 0;  // no move at all: MoveCost says 0
  // "ESC [ row ; column H": a column other than the first is never left out.
  const std::size_t absolute = codes.cup.IsCsiPair('H') ? 6 : codes.cup.LeastSize();
  return std::min({absolute, along, after_return});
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
