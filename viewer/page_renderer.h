// The page renderer: document lines on the text rows (2 to ScreenRows - 1), the one-row
// scroll of the text rows, the status line and the line counter on the bottom row.
// Rows and columns from 1; the emphasis state is carried in the console's CurrentAttr.
#pragma once

#include "viewer/viewer_state.h"

namespace viewer {

enum class ScrollDirection { kDown, kUp };

// Draws the line at DrawPos on the row (or a blank row past the last line), moves DrawPos
// to the next line and adds 1 to BottomLine. A line wider than 80 columns is cut at column
// 80; the rest of it is passed over up to its CR, so rows keep their line numbers.
void DrawLine(ViewerState& state, int row);
void RedrawPage(ViewerState& state);
void ScrollTextRegion(ViewerState& state, ScrollDirection direction);
void DrawTitleLine(ViewerState& state);
// Both draw nothing in the line mode, which has no bottom row.
void ShowStatusLine(ViewerState& state);
void ShowLineCounter(ViewerState& state);

}  // namespace viewer
