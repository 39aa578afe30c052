// The pages left by jumps, in a ring of kJumpHistorySize: a new one past the last overwrites
// the oldest.
#include "viewer/jump_history.h"

#include "viewer/page_renderer.h"

namespace viewer {

void NoteJumpFrom(ViewerState& state, uint16_t top_line_before) {
  if (TopLine(state) == top_line_before) return;
  JumpHistory& jumps = state.Jumps;
  jumps.newest = static_cast<uint8_t>((jumps.newest + 1) % kJumpHistorySize);
  jumps.top_lines[jumps.newest] = top_line_before;
  if (jumps.count < kJumpHistorySize) ++jumps.count;
}

bool TakeLastJump(ViewerState& state, uint16_t& top_line) {
  JumpHistory& jumps = state.Jumps;
  if (jumps.count == 0) return false;
  top_line = jumps.top_lines[jumps.newest];
  jumps.newest = static_cast<uint8_t>((jumps.newest + kJumpHistorySize - 1) % kJumpHistorySize);
  --jumps.count;
  return true;
}

void GoBack(ViewerState& state) {
  uint16_t top_line = 0;
  if (!TakeLastJump(state, top_line)) return;
  state.BottomLine = top_line;
  state.DrawPos = state.LineTable[top_line + 1];
  RedrawPage(state);
}

}  // namespace viewer
