// Line and page moves. After every full page B = TopLine + R, where TopLine is the number of
// document lines above row 2; a page move sets B to the new TopLine and DrawPos to the start
// of the line after it, and RedrawPage brings B back to TopLine + R.
#include "viewer/page_moves.h"

#include "viewer/page_renderer.h"

namespace viewer {

void MoveLineDown(ViewerState& state) {
  if (state.BottomLine >= state.LineCount) return;
  ScrollTextRegion(state, ScrollDirection::kUp);
  state.DrawPos = state.LineTable[state.BottomLine + 1];
  DrawLine(state, state.globals.ScreenRows - 1);
}

void MoveLineUp(ViewerState& state) {
  const int rows = TextRows(state);
  if (state.BottomLine <= rows) return;
  ScrollTextRegion(state, ScrollDirection::kDown);
  state.DrawPos = state.LineTable[state.BottomLine - rows];
  state.BottomLine -= 2;
  DrawLine(state, 2);
}

void MovePageDown(ViewerState& state) {
  const int rows = TextRows(state);
  const int lines = state.LineCount;
  if (state.BottomLine >= lines) return;
  if (state.BottomLine + rows - 1 > lines) {
    state.BottomLine = static_cast<uint16_t>(lines - rows);
    state.DrawPos = state.LineTable[state.BottomLine + 1];
  } else {
    state.DrawPos = state.LineTable[state.BottomLine];
    --state.BottomLine;
  }
  RedrawPage(state);
}

void MovePageUp(ViewerState& state) {
  const int step = 2 * TextRows(state) - 1;
  if (state.BottomLine > step) {
    state.BottomLine = static_cast<uint16_t>(state.BottomLine - step);
    state.DrawPos = state.LineTable[state.BottomLine + 1];
  } else {
    state.BottomLine = 0;
    state.DrawPos = state.LineTable[1];
  }
  RedrawPage(state);
}

void MoveToStart(ViewerState& state) {
  state.DrawPos = state.LineTable[1];
  state.BottomLine = 0;
  RedrawPage(state);
}

void MoveToEnd(ViewerState& state) {
  const int rows = TextRows(state);
  if (state.LineCount <= rows) return;
  state.BottomLine = static_cast<uint16_t>(state.LineCount - rows);
  state.DrawPos = state.LineTable[state.BottomLine + 1];
  RedrawPage(state);
}

}  // namespace viewer
