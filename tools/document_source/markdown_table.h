// A GitHub table laid out in box drawing: a column as wide as its widest cell, the header row
// in bold under the top rule and over a rule of its own, each cell aligned as its column's
// colons say. A table too wide for the width has its widest columns narrowed, down to a few
// columns each, and their cells wrapped; one that does not fit even so is written a block a
// row, each cell after its column's header. Used by the Markdown converter only.
#pragma once

#include <cmark-gfm.h>

#include <functional>
#include <vector>

#include "tools/document_source/text_layout.h"

namespace tools {

using CellPieces = std::function<std::vector<LayoutPiece>(cmark_node* cell)>;

// The table's lines, the first after shape.first and the others after shape.rest.
std::vector<PlacedText> LayOutTable(cmark_node* table, const LineShape& shape,
                                    const CellPieces& pieces);

}  // namespace tools
