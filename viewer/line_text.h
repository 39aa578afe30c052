// The line mode's text: a document line (or the title) written as one line of plain text
// through the console's teletype output, for a reader who hears it or reads it on a terminal
// that shows nothing but text. Positions are 1-based DocumentText indexes; line numbers index
// the LineTable.
//
// What is left out or said in another way, and why: style codes and the picks' hidden
// targets are left out, as on the page; the box drawing, block and shade glyphs only frame
// the text, so a line of nothing else is left out whole, those that stand before the first
// word or after the last are left out, and those between words become ASCII stand-ins
// (| - + =, # for blocks); a TAB is the eight blanks it takes on the page; a line that holds
// picks ends with a note naming their digits, "(pick 1)" or "(picks 1, 2)", so that the
// reader knows them for choices. Blanks at the end of a line are dropped.
#pragma once

#include <cstdint>

#include "viewer/viewer_state.h"

namespace viewer {

// A find's match, written between "[[" and "]]": the positions of its first and last
// characters, or 0 for none.
struct MatchMarks {
  uint32_t first = 0, last = 0;
};

inline constexpr std::string_view kMatchOpen = "[[";
inline constexpr std::string_view kMatchClose = "]]";

// Writes line 1..LineCount as a line of its own (a prompt that stands is ended first); false
// when the line only frames and nothing is written.
bool WriteDocumentLine(ViewerState& state, uint16_t line, MatchMarks marks = {});

// Writes the title line's text as a line of its own (every byte of it a glyph, as the title
// row shows it), when the document has a title line.
void WriteTitleText(ViewerState& state);

}  // namespace viewer
