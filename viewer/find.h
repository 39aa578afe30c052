// Find (F) and repeat (R): a case-insensitive search through the document text that passes
// over emphasis codes inside a word and never looks into the hidden targets of menu picks.
// Positions are 1-based DocumentText indexes; rows and columns from 1.
#pragma once

#include <cstdint>

#include "viewer/viewer_state.h"

namespace viewer {

inline constexpr int kFindTextMax = 28;

// F (repeat false) asks for the text and searches from line 1; R searches the same text
// again from just after the last match. A match brings its line to row 12 (or to its own
// row near the top) and is highlighted; no match shows "    NOT FOUND  " and keeps the page.
void RunFind(ViewerState& state, bool repeat);

// Repaints, in the attribute, the matched characters of the page just drawn: the last
// PatternLen visible characters up to ResumePos, at the columns where the renderer put them.
void HighlightMatch(ViewerState& state, uint8_t attribute);

}  // namespace viewer
