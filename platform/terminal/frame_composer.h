// Turns what the terminal shows into the next frame with as few bytes as it can: only the
// cells that changed, a block of rows that moved shifted by the terminal's scroll region,
// the tails of rows erased in one code, the cheapest cursor move, and the rendition kept from
// one frame to the next, so that a frame sets only what differs from the last one.
//
// Convention: rows and columns from 0; cells row by row, columns cells to a row. Pure: the
// bytes are appended to a string and nothing is written anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/screen_cell.h"
#include "platform/terminal/terminal_codes.h"

namespace terminal {

// How a row looks, summed up: rows that look alike have the same hash, and a row of blanks
// of one background (uniform) looks like any other such row of that background. Made when a
// frame first needs it (frame: the frame it was made in).
struct RowLooks {
  uint64_t hash = 0;
  bool uniform = false;
  uint32_t frame = 0;
};

// What the terminal shows, as far as the program knows. Unknown parts are found out by
// drawing them: an unknown cell is always drawn, an unknown rendition is reset first.
struct ShownScreen {
  int rows = 0, columns = 0;
  // The cells, each row's columns together: a row's cells begin at row_slots[row] rows into
  // cells, so that a shift moves the rows' places, not their cells.
  std::vector<ScreenCell> cells;
  std::vector<int> row_slots;
  // Each row's id: the wanted row (see WantedScreen) it is known to look like, 0 where none is
  // known; and the visible cells of a row with an id.
  std::vector<uint64_t> row_ids;
  std::vector<int> row_visible;
  // The column from which each row shows blanks in the terminal's own colours (columns where
  // not known).
  std::vector<int> row_plain_from;
  uint64_t largest_id = 0;  // of all ids given to rows so far
  // Every row's id is the one the last frame's wanted screen gave it (that frame had ids).
  bool ids_as_last_wanted = false;
  bool rendition_known = false;
  Rendition rendition;
  int cursor_row = -1, cursor_column = -1;  // -1: unknown; a row with column -1 is the
                                            // pending wrap after the row's last column
  int region_top = -1, region_bottom = -1;  // the scroll region; -1: unknown
  int cursor_visible = -1;                  // -1: unknown
  // Room for the frame composer's work, kept with the screen so that a frame allocates
  // nothing: each row's summary, wanted and shown; the rows of a wanted screen given as one
  // block; the shown rows by id; the shifts worth a look.
  std::vector<RowLooks> wanted_rows, shown_rows;
  std::vector<const ScreenCell*> wanted_row_cells;
  std::vector<int> rows_by_id, next_of_id;
  std::vector<int> shift_candidates, rows_to_update, first_changes;
  uint32_t frame = 0;
};

// Rows of a wanted screen not where they were in the last one: first to last, which the last
// one had from `from` on, or, with from -1, rows not known to be any of its rows.
struct MovedRows {
  int first = 0, last = 0, from = -1;
};

// The screen a frame is to show: each row's cells (columns of them) and, where the caller
// knows them, the ids of the rows' contents: two rows of the same nonzero id, in this frame or
// any before it, hold the same cells. With ids a frame finds the rows that stayed or moved by
// them, at a cost that grows with the rows that changed; without, by the rows' cells.
struct WantedScreen {
  const ScreenCell* const* rows = nullptr;
  const uint64_t* ids = nullptr;
  const int* visible = nullptr;  // each row's cells that are not blank, where known
  // Where known, the column from which each row is blanks in the terminal's own colours: a
  // terminal wider than the page need not be compared past it.
  const int* plain_from = nullptr;
  // Where known (with ids), the rows not where they were in the last frame's wanted screen,
  // from the top down: every other row is as it was. A frame then looks only at these.
  bool moves_known = false;
  const MovedRows* moved = nullptr;
  int moved_count = 0;
};

struct FrameCursor {
  int row = 0, column = 0;
  bool visible = true;
};

// The frames a terminal could show half-drawn, which a terminal that has it gets wrapped in
// the synchronized update (mode 2026): those of more than kWholeFrameBytes. A frame goes out
// in one write(), and terminals read a pseudo-terminal in pieces of 4 KiB or more and draw
// between pieces, never inside one; a frame of at most half a piece comes in one piece even
// behind the end of the frame before it, and shows whole. Larger ones (a page of new text on a
// big terminal, the first frame) may be drawn in part. The line scroll, a few dozen bytes,
// is never wrapped: the 16 bytes of the update would add a fifth to it for nothing.
inline constexpr std::size_t kWholeFrameBytes = 2048;

// Forgets everything: the next frame draws every cell (after a resume or a resize).
void ForgetShownScreen(ShownScreen& shown, int rows, int columns);

// Appends the bytes that make the terminal show wanted (shown.rows x shown.columns cells).
void ComposeFrame(ShownScreen& shown, const TerminalCodes& codes, bool utf8, WantedScreen wanted,
                  FrameCursor cursor, std::string& out);
// The same for wanted cells in one block, row after row, with no ids.
void ComposeFrame(ShownScreen& shown, const TerminalCodes& codes, bool utf8,
                  const ScreenCell* wanted, FrameCursor cursor, std::string& out);

// Appends the bytes that leave the terminal's state as a shell expects it: the whole screen
// as scroll region, the plain rendition and the cursor shown.
void ComposePlainState(ShownScreen& shown, const TerminalCodes& codes, std::string& out);

}  // namespace terminal
