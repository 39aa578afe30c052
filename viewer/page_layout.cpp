// A new layout keeps TopLine, the number of document lines above row 2. The lines that come
// into view below the old bottom text row are drawn as Down draws a new bottom line, each in
// the emphasis the line before it left; a shorter page only loses rows, and the emphasis
// carried on to the next Down becomes the one its new bottom text row leaves.
#include "viewer/page_layout.h"

#include <algorithm>

#include "viewer/line_table.h"
#include "viewer/page_renderer.h"

namespace viewer {
namespace {

// The emphasis that drawing the page from row 2 to its bottom text row leaves behind.
uint8_t EmphasisAtBottom(const ViewerState& state, int top_line) {
  const console::Palette& palette = state.globals.Palette;
  uint8_t attribute = palette.NormalAttr;  // row 2 always begins plain
  const int last_line = std::min<int>(state.BottomLine, state.LineCount);
  if (top_line + 1 > last_line) return attribute;
  const uint32_t end = state.LineTable[last_line + 1];
  uint32_t position = state.LineTable[top_line + 1];
  while (position < end && position <= state.TextEnd) {
    const uint8_t byte = DocByte(state, position);
    if (byte == kPickMarker) {
      position = PastDrawnTarget(TextBytes(state), position, PastTextEnd(state));
      continue;
    }
    if (IsStyleCode(byte)) attribute = IsStyleOn(byte) ? palette.HighlightAttr : palette.NormalAttr;
    ++position;
  }
  return attribute;
}

}  // namespace

void LayOutPage(ViewerState& state, int rows) {
  const int old_rows = state.globals.ScreenRows;
  const int top_line = std::max(0, state.BottomLine - TextRows(state));
  state.globals.ScreenRows =
      static_cast<uint8_t>(std::clamp(rows, platform::kMinimumRows, platform::kMaxPageRows));
  console::SetConsoleWindow(state.console, 1, 1, platform::kPageColumns, state.globals.ScreenRows);
  if (state.globals.ScreenRows > old_rows) {
    if (state.BottomLine < state.LineCount) state.DrawPos = state.LineTable[state.BottomLine + 1];
    for (int row = old_rows; row < state.globals.ScreenRows; ++row) DrawLine(state, row);
  } else if (state.globals.ScreenRows < old_rows) {
    state.BottomLine = static_cast<uint16_t>(top_line + TextRows(state));
    state.console.CurrentAttr = EmphasisAtBottom(state, top_line);
  }
  ShowStatusLine(state);
}

}  // namespace viewer
