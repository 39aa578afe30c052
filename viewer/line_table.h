// The document's index: the title line's kind, the start of every line and the first nine
// menu-pick markers near the top. Built once at start-up; it never changes afterwards.
#pragma once

#include "viewer/document_bytes.h"
#include "viewer/viewer_state.h"

namespace viewer {

// Sets FirstTextPos, TextEnd, LineTable, LineCount, PickTable, DrawPos and, in the globals,
// PickCount, PrinterAllowed and FileAllowed. Damaged images are indexed without reading or
// writing out of bounds: DocLength is held to 1..30000, a title line without CR takes the
// whole text, a document with more lines than the table holds is cut after line 6998, and a
// text without a final CR keeps its last line whole.
void BuildLineTable(ViewerState& state);

// The smallest line number n in 1..LineCount + 1 with LineTable[n] > position.
uint16_t LineAfterPosition(const ViewerState& state, uint16_t position);

}  // namespace viewer
