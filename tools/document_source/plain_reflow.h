// A source as --wrap and --expand-tabs read it: the source form's own lines, with pasted
// paragraphs reflowed and TABs set to tab stops, each character still placed where it stands
// in the source. The header stays as written.
//
// With --wrap, a paragraph is a run of lines between blank lines; its words are filled into
// lines of the width again. A line that begins with a space, or holds a TAB, keeps its breaks
// and its layout (code, a table, an indented block); a line that begins with a list marker
// (-, *, +, •, or a number and . or )) begins a paragraph of its own, laid out with a hanging
// indent under the item's text. With --expand-tabs, each TAB becomes the spaces to the next
// multiple of 8 columns, counted as the page shows the line.
#pragma once

#include <string_view>
#include <vector>

#include "tools/document_source/source_reader.h"

namespace tools {

struct ReflowOptions {
  bool wrap = false;
  bool expand_tabs = false;
  int width = kMaxLineColumns;
  bool fold = false;  // widths counted as --fold makes the characters
};

std::vector<PlacedLine> ReflowSource(std::string_view source, const ReflowOptions& options);

// The columns of a list marker and the spaces after it at the start of line, or 0 for a
// line that begins with none.
std::size_t ListMarkerLength(std::string_view line);

}  // namespace tools
