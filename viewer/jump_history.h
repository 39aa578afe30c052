// The way back: the pages the reader left by a jump (a digit or Alt-digit pick, Alt-0, a found
// match, a click on a pick), newest last, for Backspace and Alt-Left to return to one by one.
// A page is kept as its TopLine, the number of document lines above row 2, which a new layout
// keeps too, so the way back holds after a resize. Line and page moves are no jumps.
#pragma once

#include <cstdint>

#include "viewer/viewer_state.h"

namespace viewer {

// The number of document lines above the first text row of the page shown.
inline uint16_t TopLine(const ViewerState& state) {
  const int top = state.BottomLine - TextRows(state);
  return static_cast<uint16_t>(top > 0 ? top : 0);
}

// Called after a jump has shown its page, with the TopLine shown before it: keeps that page
// unless the jump stayed on it. The oldest page gives way once kJumpHistorySize are kept.
void NoteJumpFrom(ViewerState& state, uint16_t top_line_before);

// Takes the newest page kept, or nothing when none is left.
bool TakeLastJump(ViewerState& state, uint16_t& top_line);

// Backspace and Alt-Left: shows the page left by the last jump; with none kept, nothing.
void GoBack(ViewerState& state);

}  // namespace viewer
