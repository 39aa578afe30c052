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
// of one background (uniform) looks like any other such row of that background.
struct RowLooks {
  uint64_t hash = 0;
  bool uniform = false;
};

// What the terminal shows, as far as the program knows. Unknown parts are found out by
// drawing them: an unknown cell is always drawn, an unknown rendition is reset first.
struct ShownScreen {
  int rows = 0, columns = 0;
  std::vector<ScreenCell> cells;
  bool rendition_known = false;
  Rendition rendition;
  int cursor_row = -1, cursor_column = -1;  // -1: unknown; a row with column -1 is the
                                            // pending wrap after the row's last column
  int region_top = -1, region_bottom = -1;  // the scroll region; -1: unknown
  int cursor_visible = -1;                  // -1: unknown
  // Room for the frame composer's summary of each row, wanted and shown, kept with the
  // screen so that a frame allocates nothing.
  std::vector<RowLooks> wanted_rows, shown_rows;
};

struct FrameCursor {
  int row = 0, column = 0;
  bool visible = true;
};

// Forgets everything: the next frame draws every cell (after a resume or a resize).
void ForgetShownScreen(ShownScreen& shown, int rows, int columns);

// Appends the bytes that make the terminal show wanted (shown.rows x shown.columns cells).
void ComposeFrame(ShownScreen& shown, const TerminalCodes& codes, bool utf8,
                  const ScreenCell* wanted, FrameCursor cursor, std::string& out);

// Appends the bytes that leave the terminal's state as a shell expects it: the whole screen
// as scroll region, the plain rendition and the cursor shown.
void ComposePlainState(ShownScreen& shown, const TerminalCodes& codes, std::string& out);

}  // namespace terminal
