// Frames, made in this order: the cursor hidden if it is to be; the screen cleared in its
// commonest background when most of it is unknown; one block of rows that moved shifted in
// the terminal; each changed row, the first of them one that the current rendition draws
// (so that from frame to frame the rendition changes as seldom as it can); the cursor placed
// and shown.
#include "platform/terminal/frame_composer.h"

#include <wchar.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstring>
#include <span>

#include "platform/terminal/cursor_moves.h"
#include "platform/terminal/rendition_codes.h"
#include "platform/utf8.h"

namespace terminal {
namespace {

// A shift gains less than this many drawn cells: not worth the codes it takes.
constexpr int kLeastShiftGain = 16;
// No shift is tried further than a page of the most rows moves, so that on a terminal of
// thousands of rows a frame costs a few passes over its cells, not one for each row.
constexpr int kMostShiftedRows = 255;

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

struct Frame {
  ShownScreen& shown;
  const TerminalCodes& codes;
  bool utf8;
  WantedScreen wanted;
  std::string& out;
  // Asked at every cell the cursor skips: found once a frame.
  std::size_t least_move_right = LeastMoveRight(codes);

  ScreenCell* ShownRow(int row) {
    return shown.cells.data() +
           static_cast<std::size_t>(shown.row_slots[Index(row)]) * Index(shown.columns);
  }
  ScreenCell& Shown(int row, int column) { return ShownRow(row)[column]; }
  const ScreenCell& Wanted(int row, int column) const { return wanted.rows[row][column]; }
  uint64_t WantedId(int row) const { return wanted.ids != nullptr ? wanted.ids[row] : 0; }
  uint64_t ShownId(int row) const { return shown.row_ids[Index(row)]; }
  // Both rows have ids: they are alike exactly where the ids are the same.
  bool IdsKnown(int wanted_row, int shown_row) const {
    return WantedId(wanted_row) != 0 && ShownId(shown_row) != 0;
  }
  int WantedPlainFrom(int row) const {
    return wanted.plain_from != nullptr ? wanted.plain_from[row] : shown.columns;
  }
  // From this column on, the wanted and the shown row are alike: blanks in the terminal's own
  // colours.
  int AlikeFrom(int row) const {
    return std::max(WantedPlainFrom(row), shown.row_plain_from[Index(row)]);
  }
};

// Cells and renditions are equal exactly where their bytes are (screen_cell.h).
inline bool SameCell(const ScreenCell& a, const ScreenCell& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
inline bool SameRendition(const Rendition& a, const Rendition& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The first column from `from` up to `to` where the two rows' cells are not the same, or `to`:
// a block of cells at a time, as rows mostly change in few places.
int FirstDifference(const ScreenCell* a, const ScreenCell* b, int from, int to) {
  constexpr int kBlock = 8;
  int column = from;
  while (column + kBlock <= to && std::memcmp(a + column, b + column, sizeof *a * kBlock) == 0)
    column += kBlock;
  while (column < to && SameCell(a[column], b[column])) ++column;
  return column;
}

bool BlanksAlike(const ScreenCell& shown, const ScreenCell& wanted) {
  return IsBlank(wanted) && IsBlank(shown) &&
         shown.rendition.background == wanted.rendition.background;
}

// LooksAlike, at the cost of one compare for the commonest case, two cells the same.
inline bool Alike(const ScreenCell& shown, const ScreenCell& wanted) {
  return SameCell(shown, wanted) || BlanksAlike(shown, wanted);
}

void AppendGlyph(std::string& out, const ScreenCell& cell, bool utf8) {
  if (cell.glyph < 0x80 || (cell.rendition.flags & kLineDrawing) != 0) {
    out += static_cast<char>(cell.glyph);
  } else if (utf8) {
    platform::AppendUtf8(out, cell.glyph);
  } else {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t length = wcrtomb(bytes, static_cast<wchar_t>(cell.glyph), &state);
    if (length == static_cast<std::size_t>(-1)) {
      out += '?';
    } else {
      out.append(bytes, length);
    }
  }
}

bool RowsAlike(Frame& frame, int wanted_row, int shown_row) {
  for (int column = 0; column < frame.shown.columns; ++column) {
    if (!LooksAlike(frame.Shown(shown_row, column), frame.Wanted(wanted_row, column))) return false;
  }
  return true;
}

// Cells that look alike (LooksAlike) have the same key: a blank is its background, any other
// cell its glyph and colours.
uint64_t LooksKey(const ScreenCell& cell) {
  const uint64_t background = static_cast<uint16_t>(cell.rendition.background);
  if (IsBlank(cell)) return (uint64_t{1} << 63) | background;
  return (uint64_t{cell.glyph} << 32) |
         (uint64_t{static_cast<uint16_t>(cell.rendition.foreground)} << 16) | background;
}

RowLooks SumUpRow(const ScreenCell* cells, int columns) {
  RowLooks looks{0xcbf29ce484222325u, true};  // FNV-1a over the cells' keys
  for (int column = 0; column < columns; ++column) {
    const uint64_t key = LooksKey(cells[column]);
    looks.uniform = looks.uniform && IsBlank(cells[column]) && key == LooksKey(cells[0]);
    looks.hash = (looks.hash ^ key) * 0x100000001b3u;
  }
  return looks;
}

const RowLooks& WantedLooks(Frame& frame, int row) {
  RowLooks& looks = frame.shown.wanted_rows[Index(row)];
  if (looks.frame != frame.shown.frame) {
    looks = SumUpRow(frame.wanted.rows[row], frame.shown.columns);
    looks.frame = frame.shown.frame;
  }
  return looks;
}

const RowLooks& ShownLooks(Frame& frame, int row) {
  RowLooks& looks = frame.shown.shown_rows[Index(row)];
  if (looks.frame != frame.shown.frame) {
    looks = SumUpRow(frame.ShownRow(row), frame.shown.columns);
    looks.frame = frame.shown.frame;
  }
  return looks;
}

// RowsAlike by the rows' ids where both have one, else by their summaries: only rows of the
// same hash are compared cell by cell, and two uniform rows only by their first cells.
bool RowsAlikeBySummary(Frame& frame, int wanted_row, int shown_row) {
  const RowLooks& wanted = WantedLooks(frame, wanted_row);
  const RowLooks& shown = ShownLooks(frame, shown_row);
  if (wanted.hash != shown.hash) return false;
  if (wanted.uniform && shown.uniform)
    return LooksAlike(frame.Shown(shown_row, 0), frame.Wanted(wanted_row, 0));
  return RowsAlike(frame, wanted_row, shown_row);
}

inline bool SummedRowsAlike(Frame& frame, int wanted_row, int shown_row) {
  if (frame.IdsKnown(wanted_row, shown_row))
    return frame.WantedId(wanted_row) == frame.ShownId(shown_row);
  return RowsAlikeBySummary(frame, wanted_row, shown_row);
}

int VisibleCells(const Frame& frame, int row) {
  if (frame.wanted.visible != nullptr) return frame.wanted.visible[row];
  int count = 0;
  for (int column = 0; column < frame.shown.columns; ++column)
    count += IsBlank(frame.Wanted(row, column)) ? 0 : 1;
  return count;
}

// The visible cells of a wanted row that looks like the shown row alike_row: known with the
// ids, else counted.
int VisibleCellsOf(const Frame& frame, int row, int alike_row) {
  if (frame.IdsKnown(row, alike_row)) return frame.shown.row_visible[Index(alike_row)];
  return VisibleCells(frame, row);
}

// The cell the terminal would not take: on a terminal that wraps at once, writing the last
// cell of the screen would scroll it.
bool Unwritable(const Frame& frame, int row, int column) {
  return row == frame.shown.rows - 1 && column == frame.shown.columns - 1 &&
         frame.codes.wraps_at_margin && !frame.codes.wrap_waits;
}

// The cursor after a cell written at column: on the next one, or at the row's end where the
// terminal keeps it there or waits to wrap.
void CursorAfterCell(Frame& frame, int column) {
  ShownScreen& shown = frame.shown;
  if (column + 1 < shown.columns) {
    shown.cursor_column = column + 1;
  } else if (!frame.codes.wraps_at_margin) {
    shown.cursor_column = column;
  } else {
    shown.cursor_column = -1;  // the pending wrap (xenl): only a return or an absolute move is sure
  }
}

void PutCell(Frame& frame, int row, int column) {
  ShownScreen& shown = frame.shown;
  const ScreenCell& cell = frame.Wanted(row, column);
  // The commonest cell: one byte in the current rendition, short of the row's last column.
  if (cell.glyph < 0x80 && column + 1 < shown.columns && shown.rendition_known &&
      SameRendition(shown.rendition, cell.rendition)) {
    frame.out += static_cast<char>(cell.glyph);  // also a line-drawing byte
    frame.Shown(row, column) = cell;
    shown.cursor_column = column + 1;
    return;
  }
  if (Unwritable(frame, row, column)) {
    frame.Shown(row, column) = cell;  // left as it is, and not tried again
    return;
  }
  const bool blank = IsBlank(cell);
  if (!(shown.rendition_known && shown.rendition == cell.rendition) &&
      (!blank || !DrawsBlank(shown, cell.rendition.background)))
    ChangeRendition(shown, frame.codes, cell.rendition, frame.out);
  if (cell.glyph < 0x80) {
    frame.out += static_cast<char>(cell.glyph);
  } else {
    AppendGlyph(frame.out, cell, frame.utf8);
  }
  frame.Shown(row, column) = blank ? ScreenCell{U' ', shown.rendition} : cell;
  CursorAfterCell(frame, column);
}

// The glyphs of the cells from `from` up to `to`, one byte each, appended a few dozen at once.
void AppendBytes(std::string& out, const ScreenCell* cells, int from, int to) {
  std::array<char, 64> bytes;
  while (from < to) {
    const int count = std::min(to - from, static_cast<int>(bytes.size()));
    for (int i = 0; i < count; ++i) bytes[Index(i)] = static_cast<char>(cells[from + i].glyph);
    out.append(bytes.data(), Index(count));
    from += count;
  }
}

// The current rendition draws the cell as it should look, with no change first.
bool DrawnAsItIs(const Frame& frame, const ScreenCell& cell) {
  if (IsBlank(cell)) return DrawsBlank(frame.shown, cell.rendition.background);
  return frame.shown.rendition_known && frame.shown.rendition == cell.rendition;
}

// The wanted cells from `from` up to `to` go out as one byte each in the current rendition.
inline bool CheapToRewrite(const Frame& frame, int row, int from, int to) {
  const ScreenCell* wanted = frame.wanted.rows[row];
  for (int column = from; column < to; ++column) {
    const ScreenCell& cell = wanted[column];
    if (cell.glyph >= 0x80 || (cell.rendition.flags & kLineDrawing) != 0) return false;
    if (!DrawnAsItIs(frame, cell)) return false;
  }
  return true;
}

// The cursor, a few cells before `column` on the row, gets there in the fewest bytes by
// writing them again: no move could take fewer, and they go out as they are (CheapToRewrite).
bool RewritesUpTo(const Frame& frame, int row, int column) {
  const ShownScreen& shown = frame.shown;
  const int ahead = column - shown.cursor_column;
  return shown.cursor_row == row && shown.cursor_column >= 0 && ahead > 0 &&
         static_cast<std::size_t>(ahead) <= frame.least_move_right &&
         CheapToRewrite(frame, row, shown.cursor_column, column);
}

// The shown cells from the cursor's column up to `column` as writing them again leaves them
// (PutCell: a blank takes the current rendition), and the cursor after them.
inline void MarkRewritten(Frame& frame, int row, int column) {
  const ScreenCell* wanted = frame.wanted.rows[row];
  ScreenCell* shown = frame.ShownRow(row);
  const ScreenCell blank{U' ', frame.shown.rendition};
  for (int c = frame.shown.cursor_column; c < column; ++c)
    shown[c] = IsBlank(wanted[c]) ? blank : wanted[c];
  frame.shown.cursor_column = column;
}

// From column on (up to end), the changed cells that PutCell would write one after another as
// a byte each, with no rendition change, no move between them and no erase tried (EraseRun;
// but for the first cell, which the caller has tried), written at once, and with them the
// cells that take the cursor there (RewritesUpTo). The column after them; column where the
// cursor is not taken there so.
int PutRun(Frame& frame, int row, int column, int end) {
  const ShownScreen& screen = frame.shown;
  if (!screen.rendition_known) return column;
  int from = column;
  if (screen.cursor_row != row || screen.cursor_column != column) {
    if (!RewritesUpTo(frame, row, column)) return column;
    from = screen.cursor_column;
  }
  const Rendition& rendition = screen.rendition;
  const ScreenCell* wanted = frame.wanted.rows[row];
  const ScreenCell* shown = frame.ShownRow(row);
  // A blank that an erase could draw is left to the cell-by-cell path, which weighs it.
  const bool erasable =
      !frame.codes.ech.empty() && (frame.codes.back_colour_erase || rendition.background < 0);
  end = std::min(end, screen.columns - 1);  // the last column moves the cursor otherwise
  int to = column;
  while (to < end && wanted[to].glyph < 0x80 && SameRendition(wanted[to].rendition, rendition) &&
         !Alike(shown[to], wanted[to]) && !(erasable && to > column && IsBlank(wanted[to])))
    ++to;
  if (to == from) return column;
  AppendBytes(frame.out, wanted, from, to);
  MarkRewritten(frame, row, column);
  std::copy(wanted + column, wanted + to, frame.ShownRow(row) + column);
  frame.shown.cursor_column = to;
  return to;
}

// Takes the cursor to the cell, by a move or by writing the cells before it over again
// where that is shorter.
void GoTo(Frame& frame, int row, int column) {
  ShownScreen& shown = frame.shown;
  if (shown.cursor_row == row && shown.cursor_column == column) return;  // most often
  // A few cells to the right are written again without weighing the moves.
  if (RewritesUpTo(frame, row, column)) {
    AppendBytes(frame.out, frame.wanted.rows[row], shown.cursor_column, column);
    MarkRewritten(frame, row, column);
    return;
  }
  const std::size_t move = MoveCost(shown, frame.codes, row, column);
  if (move == 0) return;
  int from = -1;
  std::size_t cost = move;
  if (shown.cursor_row == row && shown.cursor_column >= 0 && shown.cursor_column < column &&
      static_cast<std::size_t>(column - shown.cursor_column) <= cost &&
      CheapToRewrite(frame, row, shown.cursor_column, column)) {
    from = shown.cursor_column;
    cost = static_cast<std::size_t>(column - from);
  }
  if (static_cast<std::size_t>(column) < cost && CheapToRewrite(frame, row, 0, column)) {
    const std::size_t via_start =
        MoveCost(shown, frame.codes, row, 0) + static_cast<std::size_t>(column);
    if (via_start < cost) {
      MoveCursor(shown, frame.codes, row, 0, frame.out);
      from = 0;
    }
  }
  if (from < 0) {
    MoveCursor(shown, frame.codes, row, column, frame.out);
    return;
  }
  // Cell by cell: the move may have reset the rendition (a terminal without msgr).
  for (int c = from; c < column; ++c) PutCell(frame, row, c);
}

// A blank in the terminal's own colours.
bool PlainBlank(const ScreenCell& cell) { return IsBlank(cell) && cell.rendition.background < 0; }

struct RowEnd {
  int last_change = -1;
  int erase_from = 0;  // the first column that one erase draws, or columns
};

// One pass from the row's end: its last change, and the blank tail of the wanted row that
// one erase can draw where erasing pays (more of its cells changed than the erase's bytes).
RowEnd FindRowEnd(Frame& frame, int row) {
  const int columns = frame.shown.columns;
  const ScreenCell* wanted = frame.wanted.rows[row];
  const ScreenCell* shown = frame.ShownRow(row);
  const ScreenCell& last = wanted[columns - 1];
  const int background = last.rendition.background;
  bool in_tail =
      !frame.codes.el.empty() && IsBlank(last) && (frame.codes.back_colour_erase || background < 0);
  RowEnd end;
  // The cells from alike_from on are blanks in the terminal's colours, unchanged: in the tail.
  const int alike_from = frame.AlikeFrom(row);
  int tail_start = in_tail ? alike_from : columns, tail_changes = 0;
  int column = alike_from - 1;
  // The tail's unchanged cells, the same as its last, in one step each.
  if (in_tail) {
    while (column >= 0 && SameCell(wanted[column], last) && SameCell(shown[column], last)) --column;
    if (column < alike_from - 1) tail_start = column + 1;
  }
  for (; column >= 0 && in_tail; --column) {
    const bool alike = Alike(shown[column], wanted[column]);
    if (!alike && end.last_change < 0) end.last_change = column;
    in_tail = IsBlank(wanted[column]) && wanted[column].rendition.background == background;
    if (in_tail) {
      tail_start = column;
      tail_changes += alike ? 0 : 1;
    }
  }
  // Past the tail only the last change is looked for.
  for (; column >= 0 && end.last_change < 0; --column) {
    if (!Alike(shown[column], wanted[column])) end.last_change = column;
  }
  end.erase_from = tail_changes > static_cast<int>(frame.codes.el.size()) ? tail_start : columns;
  return end;
}

int FirstChange(Frame& frame, int row) {
  const ScreenCell* wanted = frame.wanted.rows[row];
  const ScreenCell* shown = frame.ShownRow(row);
  const int alike_from = frame.AlikeFrom(row);
  for (int column = 0;; ++column) {
    column = FirstDifference(shown, wanted, column, alike_from);
    if (column == alike_from) return -1;
    if (!BlanksAlike(shown[column], wanted[column])) return column;
  }
}

// Erases the run of blanks of one background from column on (up to end) with one code, where
// that takes fewer bytes than writing its changed cells (and moving on after it, where the row
// has more to draw after last_change or its erased tail from end): the end of the run, or
// column where it does not pay. The cursor stays where the run begins; a move to another row
// costs the same from there as from the run's end.
int EraseRun(Frame& frame, int row, int column, int end, int last_change) {
  const TerminalCodes& codes = frame.codes;
  const ScreenCell& blank = frame.Wanted(row, column);
  const int background = blank.rendition.background;
  if (codes.ech.empty() || !IsBlank(blank) || (!codes.back_colour_erase && background >= 0))
    return column;
  int run_end = column, changed = 0;
  while (run_end < end && IsBlank(frame.Wanted(row, run_end)) &&
         frame.Wanted(row, run_end).rendition.background == background) {
    changed += LooksAlike(frame.Shown(row, run_end), frame.Wanted(row, run_end)) ? 0 : 1;
    ++run_end;
  }
  const int count = run_end - column;
  // What writing the blanks would not cost: the code, and a move on from the run's start.
  const bool moves_on = run_end <= last_change || end < frame.shown.columns;
  const std::size_t cost = codes.ech.Size(count) + (moves_on ? codes.hpa.Size(run_end) : 0);
  if (static_cast<std::size_t>(changed) <= cost) return column;
  GoTo(frame, row, column);
  if (!ErasesWith(frame.shown, codes, background))
    ChangeRendition(frame.shown, codes, blank.rendition, frame.out);
  codes.ech.AppendTo(frame.out, count);
  const ScreenCell erased = ErasedCell(frame.shown, codes);
  std::fill_n(frame.ShownRow(row) + column, count, erased);
  return run_end;
}

void UpdateRow(Frame& frame, int row, int first) {
  const RowEnd end = FindRowEnd(frame, row);
  const int erase_from = end.erase_from;
  const int changes_end = std::min(erase_from, end.last_change + 1);
  for (int column = first; column < changes_end; ++column) {
    if (Alike(frame.Shown(row, column), frame.Wanted(row, column))) continue;
    const int erased_to = EraseRun(frame, row, column, erase_from, end.last_change);
    if (erased_to > column) {
      column = erased_to - 1;
      continue;
    }
    // The cell and those after it, where they go out as they are, in one go.
    const int put_to = PutRun(frame, row, column, changes_end);
    if (put_to > column) {
      column = put_to - 1;
      continue;
    }
    GoTo(frame, row, column);
    PutCell(frame, row, column);
  }
  if (erase_from == frame.shown.columns) return;
  const ScreenCell& blank = frame.Wanted(row, erase_from);
  GoTo(frame, row, erase_from);
  if (!ErasesWith(frame.shown, frame.codes, blank.rendition.background)) {
    ChangeRendition(frame.shown, frame.codes, blank.rendition, frame.out);
  }
  frame.out += frame.codes.el;
  const ScreenCell erased = ErasedCell(frame.shown, frame.codes);
  for (int column = erase_from; column < frame.shown.columns; ++column)
    frame.Shown(row, column) = erased;
}

// Of the first kinds things tallied, the first of those counted most (a thing made by
// default where none was counted).
template <typename Thing, std::size_t kKinds>
Thing MostCounted(const std::array<std::pair<Thing, int>, kKinds>& seen, std::size_t kinds) {
  Thing best{};
  int most = 0;
  for (std::size_t k = 0; k < kinds; ++k) {
    if (seen[k].second > most) {
      most = seen[k].second;
      best = seen[k].first;
    }
  }
  return best;
}

// The rendition most of the wanted cells from first_column to each row's end are drawn in,
// among those that erase plainly.
Rendition CommonestRendition(const Frame& frame, int first_column = 0) {
  std::array<std::pair<Rendition, int>, 16> seen{};
  std::size_t kinds = 0;
  for (int row = 0; row < frame.shown.rows; ++row) {
    for (int column = first_column; column < frame.shown.columns; ++column) {
      const Rendition& rendition = frame.Wanted(row, column).rendition;
      if (MarksBlanks(rendition)) continue;
      std::size_t k = 0;
      while (k < kinds && !(seen[k].first == rendition)) ++k;
      if (k == kinds) {
        if (kinds == seen.size()) continue;
        seen[kinds++] = {rendition, 0};
      }
      ++seen[k].second;
    }
  }
  return MostCounted(seen, kinds);
}

// Clearing first pays where most of the screen is unknown, or where most of it changes to
// blanks of one background.
bool ClearingPays(Frame& frame, const Rendition& commonest) {
  const int cells = frame.shown.rows * frame.shown.columns;
  int unknown = 0, changed = 0, blank = 0;
  for (int row = 0; row < frame.shown.rows; ++row) {
    for (int column = 0; column < frame.shown.columns; ++column) {
      const ScreenCell& shown = frame.Shown(row, column);
      const ScreenCell& wanted = frame.Wanted(row, column);
      unknown += shown.glyph == kUnknownGlyph ? 1 : 0;
      changed += LooksAlike(shown, wanted) ? 0 : 1;
      blank += IsBlank(wanted) && wanted.rendition.background == commonest.background ? 1 : 0;
    }
  }
  return unknown * 2 > cells || (changed * 2 > cells && blank * 4 > cells * 3);
}

void SetWholeScreenRegion(ShownScreen& shown, const TerminalCodes& codes, std::string& out) {
  if (codes.csr.empty() || (shown.region_top == 0 && shown.region_bottom == shown.rows - 1)) return;
  // "ESC [ r" is the whole screen, as the sequence's parameters default to it.
  if (codes.csr.IsCsiPair('r')) {
    out += "\x1b[r";
  } else {
    codes.csr.AppendTo(out, 0, shown.rows - 1);
  }
  shown.region_top = 0;
  shown.region_bottom = shown.rows - 1;
  shown.cursor_row = shown.cursor_column = -1;  // some terminals take the cursor home
}

void ClearScreen(Frame& frame) {
  ShownScreen& shown = frame.shown;
  // Setting the region here also tells the moves where line feeds are safe.
  SetWholeScreenRegion(shown, frame.codes, frame.out);
  // In the rendition most rows end in: a row's tail then needs no erase of its own.
  const Rendition fill =
      frame.codes.back_colour_erase ? CommonestRendition(frame, shown.columns - 1) : Rendition{};
  if (!ErasesWith(shown, frame.codes, fill.background))
    ChangeRendition(shown, frame.codes, fill, frame.out);
  frame.out += frame.codes.clear;
  const ScreenCell erased = ErasedCell(shown, frame.codes);
  std::fill(shown.cells.begin(), shown.cells.end(), erased);
  std::fill(shown.row_ids.begin(), shown.row_ids.end(), 0);
  std::fill(shown.row_plain_from.begin(), shown.row_plain_from.end(),
            PlainBlank(erased) ? 0 : shown.columns);
  shown.cursor_row = shown.cursor_column = 0;
}

struct Shift {
  int top = 0, bottom = 0;  // the scroll region
  int rows = 0;             // > 0: the contents move up by this many rows; < 0: down
  int gain = 0;             // cells that need not be drawn again
  // The rows it empties, which come in blank: abs(rows) of them from this one on.
  int FirstEmptied() const { return rows > 0 ? bottom + 1 - rows : top; }
};

// A line feed or reverse index a row moved: each costs about as much as a cell.
int ScrollCost(const TerminalCodes& codes, int rows) {
  return std::abs(rows) * static_cast<int>((rows > 0 ? codes.ind : codes.ri).size());
}

// The best shift by `rows`: the longest run of wanted rows found in the shown rows that far
// below (up) or above (down). by_ids: every row has an id, and the ids alone are compared.
template <bool by_ids>
void ConsiderShift(Frame& frame, int rows, Shift& best) {
  const int height = frame.shown.rows;
  const uint64_t* wanted_ids = frame.wanted.ids;
  const uint64_t* shown_ids = frame.shown.row_ids.data();
  const int* visible = frame.shown.row_visible.data();
  auto alike = [&](int wanted_row, int shown_row) {
    if constexpr (by_ids) {
      return wanted_ids[wanted_row] == shown_ids[shown_row];
    } else {
      return SummedRowsAlike(frame, wanted_row, shown_row);
    }
  };
  auto visible_cells = [&](int wanted_row, int shown_row) {
    if constexpr (by_ids) {
      return visible[shown_row];
    } else {
      return VisibleCellsOf(frame, wanted_row, shown_row);
    }
  };
  // Only the rows from first to last have a source on the screen.
  const int first = std::max(0, -rows), last = std::min(height, height - rows);
  int run_start = -1, gain = 0;
  for (int row = first; row <= last; ++row) {
    const int source = row + rows;
    const bool matches = row < last && alike(row, source);
    if (matches) {
      if (run_start < 0) {
        run_start = row;
        gain = 0;
      }
      if (!alike(row, row)) gain += visible_cells(row, source);
      continue;
    }
    if (run_start < 0) continue;
    const int run_end = row - 1;
    Shift shift{rows > 0 ? run_start : run_start + rows, rows > 0 ? run_end + rows : run_end, rows,
                gain};
    // The rows the shift empties lose what they showed.
    const int emptied_from = shift.FirstEmptied();
    for (int r = emptied_from; r < emptied_from + std::abs(rows); ++r) {
      if (alike(r, r)) shift.gain -= visible_cells(r, r);
    }
    shift.gain -= ScrollCost(frame.codes, rows);
    if (shift.gain > best.gain) best = shift;
    run_start = -1;
  }
}

// The blank the rows scrolled in are erased to: of the background most of the first one's
// blank cells want (the first stands for them all), where one erase gives it (any with
// background-colour erase, else only the default).
ScreenCell ScrollInBlank(const Frame& frame, int row) {
  std::array<std::pair<ScreenCell, int>, 8> seen{};
  std::size_t kinds = 0, last = 0;
  const int plain_from = frame.WantedPlainFrom(row);
  if (plain_from < frame.shown.columns)
    seen[kinds++] = {ScreenCell{}, frame.shown.columns - plain_from};
  for (int column = 0; column < plain_from; ++column) {
    const ScreenCell& cell = frame.Wanted(row, column);
    if (!IsBlank(cell) || (!frame.codes.back_colour_erase && cell.rendition.background >= 0))
      continue;
    // Most blanks of a row are of the background of the blank before them.
    std::size_t k = last;
    if (k >= kinds || seen[k].first.rendition.background != cell.rendition.background) {
      k = 0;
      while (k < kinds && seen[k].first.rendition.background != cell.rendition.background) ++k;
      if (k == kinds) {
        if (kinds == seen.size()) continue;
        seen[kinds++] = {cell, 0};
      }
    }
    ++seen[k].second;
    last = k;
  }
  return MostCounted(seen, kinds);
}

void ApplyShift(Frame& frame, const Shift& shift) {
  ShownScreen& shown = frame.shown;
  const TerminalCodes& codes = frame.codes;
  if (shown.region_top != shift.top || shown.region_bottom != shift.bottom) {
    codes.csr.AppendTo(frame.out, shift.top, shift.bottom);
    shown.region_top = shift.top;
    shown.region_bottom = shift.bottom;
    shown.cursor_row = shown.cursor_column = -1;
  }
  const int count = std::abs(shift.rows);
  MoveCursor(shown, codes, shift.rows > 0 ? shift.bottom : shift.top, 0, frame.out);
  const int first_new = shift.FirstEmptied();
  const ScreenCell blank = ScrollInBlank(frame, first_new);
  if (!ErasesWith(shown, codes, blank.rendition.background))
    ChangeRendition(shown, codes, blank.rendition, frame.out);
  for (int i = 0; i < count; ++i) frame.out += shift.rows > 0 ? codes.ind : codes.ri;
  // The rows' places move; the cells of the rows scrolled in are erased.
  auto rotate = [&shift, count](auto& rows) {
    const auto top = rows.begin() + shift.top, end = rows.begin() + shift.bottom + 1;
    std::rotate(top, shift.rows > 0 ? top + count : end - count, end);
  };
  rotate(shown.row_slots);
  rotate(shown.row_ids);
  rotate(shown.row_visible);
  rotate(shown.row_plain_from);
  const ScreenCell erased = ErasedCell(shown, codes);
  for (int row = first_new; row < first_new + count; ++row) {
    std::fill_n(frame.ShownRow(row), shown.columns, erased);
    shown.row_ids[Index(row)] = 0;
    shown.row_plain_from[Index(row)] = PlainBlank(erased) ? 0 : shown.columns;
  }
}

// The shifts worth a look where every row has an id: those that bring a shown row to a wanted
// row of its id that it is not already at, among the rows that show something. A row that the
// shift found for a row above it explains, or a shift by one, is not looked up (a scroll moves
// every row as far). In the order that the search by distance tries them, so that a tie goes
// the same way.
void FindShiftCandidates(Frame& frame) {
  ShownScreen& shown = frame.shown;
  const int rows = shown.rows;
  std::vector<int>& first = shown.rows_by_id;
  std::vector<int>& next = shown.next_of_id;
  std::vector<int>& candidates = shown.shift_candidates;
  candidates.clear();
  const std::size_t mask = first.size() - 1;
  auto slot_of = [mask](uint64_t id) {
    return static_cast<std::size_t>(id * 0x9e3779b97f4a7c15u >> 32) & mask;
  };
  bool table_made = false;
  int last = 0;
  auto shows = [&frame, rows](int row, uint64_t id) {
    return row >= 0 && row < rows && frame.ShownId(row) == id &&
           frame.shown.row_visible[Index(row)] > 0;
  };
  auto add = [&candidates](int distance) {
    if (std::find(candidates.begin(), candidates.end(), distance) == candidates.end())
      candidates.push_back(distance);
  };
  const uint64_t* wanted_ids = frame.wanted.ids;
  const uint64_t* shown_ids = shown.row_ids.data();
  for (int row = 0; row < rows; ++row) {
    const uint64_t id = wanted_ids[row];
    // An id newer than every shown one is on no shown row.
    if (id == shown_ids[row] || id > shown.largest_id) continue;
    if (last != 0 && shows(row + last, id)) continue;
    if (shows(row + 1, id) || shows(row - 1, id)) {
      last = shows(row + 1, id) ? 1 : -1;
      add(last);
      if (shows(row - 1, id)) add(-1);
      continue;
    }
    if (!table_made) {
      std::fill(first.begin(), first.end(), -1);
      for (int s = rows - 1; s >= 0; --s) {
        if (shown.row_visible[Index(s)] == 0) continue;  // a blank row gains no shift anything
        std::size_t slot = slot_of(frame.ShownId(s));
        while (first[slot] >= 0 && frame.ShownId(first[slot]) != frame.ShownId(s))
          slot = (slot + 1) & mask;
        next[Index(s)] = first[slot];
        first[slot] = s;
      }
      table_made = true;
    }
    std::size_t slot = slot_of(id);
    while (first[slot] >= 0 && frame.ShownId(first[slot]) != id) slot = (slot + 1) & mask;
    int looked_at = 0;
    for (int source = first[slot]; source >= 0 && looked_at < 4; source = next[Index(source)]) {
      ++looked_at;
      const int distance = source - row;
      if (distance == 0 || std::abs(distance) > kMostShiftedRows) continue;
      add(distance);
      last = distance;
    }
  }
  std::sort(candidates.begin(), candidates.end(), [](int a, int b) {
    return std::abs(a) != std::abs(b) ? std::abs(a) < std::abs(b) : a > b;
  });
}

// Every row, wanted and shown, has an id.
bool AllIdsKnown(const Frame& frame) {
  const uint64_t* wanted_ids = frame.wanted.ids;
  const uint64_t* shown_ids = frame.shown.row_ids.data();
  if (wanted_ids == nullptr) return false;
  for (int row = 0; row < frame.shown.rows; ++row) {
    if (wanted_ids[row] == 0 || shown_ids[row] == 0) return false;
  }
  return true;
}

// With every id known, only the candidates (FindShiftCandidates) are tried; else every
// distance.
Shift BestShift(Frame& frame, bool ids_known) {
  const TerminalCodes& codes = frame.codes;
  Shift best;
  best.gain = kLeastShiftGain - 1;
  if (codes.csr.empty()) return best;
  auto possible = [&codes](int rows) { return rows > 0 ? !codes.ind.empty() : !codes.ri.empty(); };
  if (ids_known) {
    FindShiftCandidates(frame);
    for (const int rows : frame.shown.shift_candidates) {
      if (possible(rows)) ConsiderShift<true>(frame, rows, best);
    }
    return best;
  }
  for (int rows = 1; rows < std::min(frame.shown.rows, kMostShiftedRows + 1); ++rows) {
    if (possible(rows)) ConsiderShift<false>(frame, rows, best);
    if (possible(-rows)) ConsiderShift<false>(frame, -rows, best);
  }
  return best;
}

// No more than half the screen can differ from the wanted one after the shift, nor be unknown
// before it: by the ids alone, without a look at the cells.
// Called with every id known (AllIdsKnown): none is 0. Inside the shift's region every row
// but those it brings in is alike (it is the run ConsiderShift found), so only the rows outside
// are looked at.
bool MostlyAlikeByIds(const Frame& frame, const Shift& shift) {
  const int rows = frame.shown.rows;
  const uint64_t* wanted_ids = frame.wanted.ids;
  const uint64_t* shown_ids = frame.shown.row_ids.data();
  int differing = std::abs(shift.rows);
  auto count = [&](int from, int to) {
    for (int row = from; row < to; ++row) differing += wanted_ids[row] == shown_ids[row] ? 0 : 1;
  };
  if (shift.rows == 0) {
    count(0, rows);
  } else {
    count(0, shift.top);
    count(shift.bottom + 1, rows);
  }
  return differing * 2 <= rows;
}

bool KnownAlike(const Frame& frame, int row) {
  return frame.WantedId(row) != 0 && frame.WantedId(row) == frame.ShownId(row);
}

// The row's first change (at first, -1: none) is drawn by the current rendition as it is.
bool StartsAsItIs(const Frame& frame, int row, int first) {
  return first >= 0 && DrawnAsItIs(frame, frame.Wanted(row, first));
}

// Draws the row from its first change on (-1: the row is alike already).
void UpdateRowAndId(Frame& frame, int row, int first) {
  if (first >= 0) UpdateRow(frame, row, first);
  // The row now looks like the wanted one.
  ShownScreen& shown = frame.shown;
  const uint64_t id = frame.WantedId(row);
  shown.row_ids[Index(row)] = id;
  if (id != 0) shown.row_visible[Index(row)] = VisibleCells(frame, row);
  shown.row_plain_from[Index(row)] = frame.WantedPlainFrom(row);
  shown.largest_id = std::max(shown.largest_id, id);
}

// The rows for_each_row gives, in turn, beginning with the first whose first change the
// current rendition draws (so that from frame to frame the rendition changes as seldom as it
// can); the rows already alike are left.
template <typename ForEachRow>
void UpdateRowsOf(Frame& frame, ForEachRow for_each_row) {
  std::vector<int>& rows = frame.shown.rows_to_update;
  std::vector<int>& firsts = frame.shown.first_changes;
  rows.clear();
  firsts.clear();
  std::size_t start = 0;
  bool started = false;
  for_each_row([&](int row) {
    if (KnownAlike(frame, row)) return;
    const int first = FirstChange(frame, row);
    if (!started && StartsAsItIs(frame, row, first)) {
      start = rows.size();
      started = true;
    }
    rows.push_back(row);
    firsts.push_back(first);
  });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::size_t at = (start + i) % rows.size();
    UpdateRowAndId(frame, rows[at], firsts[at]);
  }
}

void UpdateRows(Frame& frame) {
  UpdateRowsOf(frame, [&frame](auto update) {
    for (int row = 0; row < frame.shown.rows; ++row) update(row);
  });
}

// Before a shift, the rows it leaves where they are whose first change the current rendition
// draws: drawn while the rendition is there (the shift may change it for the rows it brings).
void UpdateRowsBeforeShift(Frame& frame, const Shift& shift) {
  auto update = [&frame](int row) {
    if (KnownAlike(frame, row)) return;
    const int first = FirstChange(frame, row);
    if (StartsAsItIs(frame, row, first)) UpdateRowAndId(frame, row, first);
  };
  for (int row = 0; row < shift.top; ++row) update(row);
  for (int row = shift.bottom + 1; row < frame.shown.rows; ++row) update(row);
}

// The shift that moves the run of wanted rows from `first` to `last`, which the last frame's
// wanted screen had `rows` rows further down (up where negative), and what it gains: as
// ConsiderShift judges it, though only until the gain is over enough, where that is all
// that is asked.
Shift ShiftOfRun(const Frame& frame, int first, int last, int rows, int enough) {
  const uint64_t* wanted_ids = frame.wanted.ids;
  const uint64_t* shown_ids = frame.shown.row_ids.data();
  const int* visible = frame.shown.row_visible.data();
  Shift shift{rows > 0 ? first : first + rows, rows > 0 ? last + rows : last, rows, 0};
  // What it costs: the codes, and what the rows it empties showed.
  shift.gain -= ScrollCost(frame.codes, rows);
  const int emptied_from = shift.FirstEmptied();
  for (int row = emptied_from; row < emptied_from + std::abs(rows); ++row) {
    if (wanted_ids[row] == shown_ids[row]) shift.gain -= visible[row];
  }
  for (int row = first; row <= last && shift.gain <= enough; ++row) {
    if (wanted_ids[row] != shown_ids[row]) shift.gain += visible[row + rows];
  }
  return shift;
}

// A frame made from the rows that moved since the last one (WantedScreen::moved), while
// the shown rows are the last wanted ones: only the rows that are not where they were are
// looked at, and the best shift is among the blocks that moved. False, with nothing done,
// where the frame would leave more than half the screen to draw: that frame is judged cell by
// cell, as clearing may pay.
bool ComposeFromMoves(Frame& frame) {
  ShownScreen& shown = frame.shown;
  const TerminalCodes& codes = frame.codes;
  const std::span<const MovedRows> blocks(frame.wanted.moved,
                                          static_cast<std::size_t>(frame.wanted.moved_count));
  auto can_shift = [&codes](const MovedRows& block) {
    const int by = block.from - block.first;
    return block.from >= 0 && !codes.csr.empty() && !(by > 0 ? codes.ind : codes.ri).empty();
  };
  // With one block to shift, the question is only whether it pays.
  const bool one = std::count_if(blocks.begin(), blocks.end(), can_shift) == 1;
  Shift best;
  best.gain = kLeastShiftGain - 1;
  const MovedRows* shifted = nullptr;
  for (const MovedRows& block : blocks) {
    if (!can_shift(block)) continue;
    const int by = block.from - block.first;
    const Shift shift = ShiftOfRun(frame, block.first, block.last, by, one ? best.gain : INT_MAX);
    if (shift.gain > best.gain) {
      best = shift;
      shifted = &block;
    }
  }
  // The rows left to draw: those of the blocks the shift does not bring, and those it empties.
  const int emptied_from = best.FirstEmptied();
  const int emptied_to = emptied_from + std::abs(best.rows);
  auto outside = [&best](int row) { return best.rows == 0 || row < best.top || row > best.bottom; };
  int differing = std::abs(best.rows);
  for (const MovedRows& block : blocks) {
    if (&block == shifted) continue;
    for (int row = block.first; row <= block.last; ++row)
      differing += outside(row) && frame.WantedId(row) != frame.ShownId(row) ? 1 : 0;
  }
  if (differing * 2 > shown.rows) return false;
  if (shifted != nullptr) {
    for (const MovedRows& block : blocks) {
      if (&block == shifted) continue;
      for (int row = block.first; row <= block.last; ++row) {
        if (!outside(row) || KnownAlike(frame, row)) continue;
        const int first = FirstChange(frame, row);
        if (StartsAsItIs(frame, row, first)) UpdateRowAndId(frame, row, first);
      }
    }
    ApplyShift(frame, best);
  }
  // In row order: the rows of the other blocks, and those the shift empties.
  UpdateRowsOf(frame, [&](auto update) {
    int emptied = emptied_from;
    for (const MovedRows& block : blocks) {
      if (&block == shifted) continue;
      for (int row = block.first; row <= block.last; ++row) {
        for (; emptied < emptied_to && emptied <= row; ++emptied) {
          if (emptied != row) update(emptied);
        }
        update(row);
      }
    }
    for (; emptied < emptied_to; ++emptied) update(emptied);
  });
  return true;
}

// A frame judged by the rows' ids or cells: clearing by a look at every cell; with every id
// known the shift is found first, and where it leaves the screen mostly alike, clearing could
// not pay and is not judged.
void ComposeByLooking(Frame& frame) {
  const TerminalCodes& codes = frame.codes;
  const bool ids_known = AllIdsKnown(frame);
  Shift shift;
  if (ids_known) shift = BestShift(frame, true);
  bool cleared = false;
  if (!codes.clear.empty() && !(ids_known && MostlyAlikeByIds(frame, shift))) {
    const Rendition commonest = CommonestRendition(frame);
    if (ClearingPays(frame, commonest)) {
      ClearScreen(frame);
      cleared = true;
    }
  }
  if (!cleared && !ids_known) shift = BestShift(frame, false);
  if (!cleared && shift.rows != 0) {
    UpdateRowsBeforeShift(frame, shift);
    ApplyShift(frame, shift);
  }
  UpdateRows(frame);
}

}  // namespace

void ForgetShownScreen(ShownScreen& shown, int rows, int columns) {
  shown.rows = rows;
  shown.columns = columns;
  shown.cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns),
                     ScreenCell{kUnknownGlyph, {}});
  shown.row_slots.resize(Index(rows));
  for (int row = 0; row < rows; ++row) shown.row_slots[Index(row)] = row;
  shown.row_ids.assign(Index(rows), 0);
  shown.row_plain_from.assign(Index(rows), columns);
  shown.largest_id = 0;
  shown.ids_as_last_wanted = false;
  shown.row_visible.assign(Index(rows), 0);
  shown.wanted_rows.assign(Index(rows), RowLooks{});
  shown.shown_rows.assign(Index(rows), RowLooks{});
  shown.wanted_row_cells.resize(Index(rows));
  std::size_t table = 16;
  while (table < Index(rows) * 2) table *= 2;
  shown.rows_by_id.resize(table);
  shown.next_of_id.resize(Index(rows));
  shown.rows_to_update.reserve(Index(rows));
  shown.first_changes.reserve(Index(rows));
  shown.shift_candidates.reserve(Index(std::min(rows, 2 * kMostShiftedRows + 1)));
  shown.frame = 0;
  shown.rendition_known = false;
  shown.rendition = Rendition{};
  shown.cursor_row = shown.cursor_column = -1;
  shown.region_top = shown.region_bottom = -1;
  shown.cursor_visible = -1;
}

void ComposeFrame(ShownScreen& shown, const TerminalCodes& codes, bool utf8, WantedScreen wanted,
                  FrameCursor cursor, std::string& out) {
  if (shown.rows <= 0 || shown.columns <= 0) return;
  Frame frame{shown, codes, utf8, wanted, out};
  if (++shown.frame == 0) {  // the summaries' frame numbers have come round: all are stale
    std::fill(shown.wanted_rows.begin(), shown.wanted_rows.end(), RowLooks{});
    std::fill(shown.shown_rows.begin(), shown.shown_rows.end(), RowLooks{});
    shown.frame = 1;
  }
  if (!cursor.visible && shown.cursor_visible != 0 && !codes.civis.empty()) {
    out += codes.civis;
    shown.cursor_visible = 0;
  }
  const bool by_moves = wanted.moves_known && shown.ids_as_last_wanted && ComposeFromMoves(frame);
  if (!by_moves) ComposeByLooking(frame);
  shown.ids_as_last_wanted = wanted.ids != nullptr;
  if (cursor.visible) {
    MoveCursor(shown, codes, cursor.row, cursor.column, out);
    if (shown.cursor_visible != 1) {
      out += codes.cnorm;
      shown.cursor_visible = 1;
    }
  }
}

void ComposeFrame(ShownScreen& shown, const TerminalCodes& codes, bool utf8,
                  const ScreenCell* wanted, FrameCursor cursor, std::string& out) {
  for (int row = 0; row < shown.rows; ++row)
    shown.wanted_row_cells[Index(row)] = wanted + Index(row) * Index(shown.columns);
  ComposeFrame(shown, codes, utf8, WantedScreen{shown.wanted_row_cells.data(), nullptr}, cursor,
               out);
}

void ComposePlainState(ShownScreen& shown, const TerminalCodes& codes, std::string& out) {
  SetWholeScreenRegion(shown, codes, out);
  ResetRendition(shown, codes, out);
  if (shown.cursor_visible != 1) {
    out += codes.cnorm;
    shown.cursor_visible = 1;
  }
}

}  // namespace terminal
