// The page laid out for a new number of screen rows, at the key loop's turn: the only place
// besides the start-up where ScreenRows is set.
#pragma once

#include "viewer/viewer_state.h"

namespace viewer {

// ScreenRows := rows (24 to 255). The document line on row 2 stays there, so BottomLine
// becomes that line's number + R - 1; the text rows both layouts share keep what they show
// (a find's highlight included), rows that are new get their lines, and the status line is
// drawn on the new bottom row. The machine's text page must already have that many rows.
void LayOutPage(ViewerState& state, int rows);

}  // namespace viewer
