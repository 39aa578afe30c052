// Indexing the document. Positions are 1-based into the DocumentText; LineTable[n] is the
// position of the first byte of line n, and the entry after the last line is the position
// just past it, followed by the sentinel 65520.
#include "viewer/line_table.h"

namespace viewer {
namespace {

// Line starts the table takes with the sentinel after them: 6998 lines ending in CR.
constexpr int kMaxLineStarts = kLineTableSize - 1;
static_assert(kMaxLineStarts == kMaxLines + 1);

}  // namespace

void BuildLineTable(ViewerState& state) {
  Globals& globals = state.globals;
  state.TextEnd = UsableDocLength(state.image) - 1;
  state.FirstTextPos = 1;

  const uint8_t kind = DocByte(state, 1);
  if (state.TextEnd >= 1 && IsTitleKind(kind)) {
    while (state.FirstTextPos <= state.TextEnd && DocByte(state, state.FirstTextPos) != kCR) {
      ++state.FirstTextPos;
    }
    if (state.FirstTextPos <= state.TextEnd) ++state.FirstTextPos;  // past the title's CR
    globals.FileAllowed = kind == 'f';
    globals.PrinterAllowed = kind == 'p';
  }
  state.DrawPos = state.FirstTextPos;

  int lines = 1;
  state.LineTable[1] = state.FirstTextPos;
  for (uint32_t position = state.FirstTextPos; position <= state.TextEnd; ++position) {
    const uint8_t byte = DocByte(state, position);
    if (byte == kCR) {
      if (lines == kMaxLineStarts) {
        state.TextEnd = state.LineTable[lines] - 1;  // cut after the last line that fits
        break;
      }
      ++lines;
      state.LineTable[lines] = static_cast<uint16_t>(position + 1);
    } else if (lines < 100 && byte == kPickMarker && globals.PickCount < kPickTableSize) {
      ++globals.PickCount;
      state.PickTable[globals.PickCount] = static_cast<uint16_t>(position);
    }
  }

  if (state.TextEnd == 0 || DocByte(state, state.TextEnd) != kCR) {
    // The last line has no CR: it runs to TextEnd and is counted whole.
    state.LineTable[lines + 1] = state.TextEnd + 1;
    state.LineTable[lines + 2] = kLineTableSentinel;
    state.LineCount = static_cast<uint16_t>(lines);
  } else {
    state.LineTable[lines + 1] = kLineTableSentinel;
    state.LineCount = static_cast<uint16_t>(lines - 1);
  }
  // A repeat before any successful search starts from the top.
  state.ResumePos = state.FirstTextPos - 1;
}

uint16_t LineAfterPosition(const ViewerState& state, uint16_t position) {
  for (int line = 1; line <= state.LineCount; ++line) {
    if (state.LineTable[line] > position) return static_cast<uint16_t>(line);
  }
  return state.LineCount + 1;
}

}  // namespace viewer
