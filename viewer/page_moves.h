// The line and page moves of the key loop. B is BottomLine, N LineCount, R the number of
// text rows; a move that cannot be made draws nothing.
#pragma once

#include "viewer/viewer_state.h"

namespace viewer {

void MoveLineDown(ViewerState& state);  // Space, Down
void MoveLineUp(ViewerState& state);    // Up
void MovePageDown(ViewerState& state);  // PgDn
void MovePageUp(ViewerState& state);    // PgUp
void MoveToStart(ViewerState& state);   // Home, Ctrl-PgUp
void MoveToEnd(ViewerState& state);     // End, Ctrl-PgDn

}  // namespace viewer
