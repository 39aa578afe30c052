// Find (F) and repeat (R): a case-insensitive search through the document text that passes
// over emphasis codes inside a word and never looks into the hidden targets of menu picks.
// Positions are 1-based DocumentText indexes; rows and columns from 1.
#pragma once

#include <cstdint>
#include <string_view>

#include "viewer/viewer_state.h"

namespace viewer {

inline constexpr int kFindTextMax = 28;
inline constexpr std::string_view kNotFoundText = "    NOT FOUND  ";

// F (repeat false) asks for the text and searches from line 1; R searches the same text
// again from just after the last match. A match brings its line to row 12 (or to its own
// row near the top) and is highlighted; no match shows "    NOT FOUND  " and keeps the page.
void RunFind(ViewerState& state, bool repeat);

// Repaints, in the attribute, the matched characters of the page just drawn: the last
// PatternLen visible characters up to ResumePos, at the columns where the renderer put them.
void HighlightMatch(ViewerState& state, uint8_t attribute);

// The search of F and R for FindText (not empty), from the first line or on after the last
// match, drawing nothing. True on a match, with ResumePos on its last character and LineNo
// one more than the number of its line.
bool SearchFindText(ViewerState& state, bool repeat);
// The position of the last match's first character, or 0 when there is none.
uint16_t MatchStart(const ViewerState& state);

}  // namespace viewer
