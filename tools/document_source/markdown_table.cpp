// Cells are filled as paragraphs are (text_layout.h), each in its column's width; a row is as
// tall as its tallest cell.
#include "tools/document_source/markdown_table.h"

#include <cmark-gfm-core-extensions.h>

#include <algorithm>
#include <numeric>
#include <string>

namespace tools {

namespace {

// A column is narrowed no further than this, so that words still read.
constexpr int kNarrowestColumn = 6;

// A cell's content as pieces not yet broken into lines, since the column's final width is known
// only after all rows are measured. Its place is that of its row.
struct Cell {
  std::vector<LayoutPiece> pieces;
  SourcePlace place;
};

// The constructor brings every row to the table's column count, so code that walks widths_ can
// index cells without a check.
struct Row {
  std::vector<Cell> cells;
  SourcePlace place;
};

// Text may take several bytes for one column, as the box characters do, so callers give the width
// in columns separately. Zero times gives an empty string.
std::string Repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Measures by filling a line of 1,048,576 columns, wide enough that ordinary cell text does not
// wrap. A cell without content has width 0.
int NaturalWidth(const std::vector<LayoutPiece>& pieces) {
  LineShape one_line;
  one_line.width = 1 << 20;
  const std::vector<PlacedText> lines = FillLines(pieces, one_line);
  return lines.empty() ? 0 : lines.front().columns;
}

// Lays out one table, once: the constructor gathers and measures the rows, and Lines narrows the
// columns and moves the result out, so a second call would not start afresh.
class TableLayout {
 public:
  TableLayout(cmark_node* table, const LineShape& shape, const CellPieces& pieces);
  std::vector<PlacedText> Lines();

 private:
  PlacedText NextPrefix() {
    // The first prefix, such as a list item's marker, is meant for the first line alone. An empty
    // out_ is what marks that line, so a finished line must be pushed before the next prefix is
    // asked for.
    PlacedText prefix = out_.empty() ? shape_.first : shape_.rest;
    return prefix;
  }
  void Rule(const char* left, const char* middle, const char* right, SourcePlace place);
  void BoxRow(const Row& row);
  void Blocks();
  bool Fit();

  // Held by reference, so the caller's shape must outlive this object.
  const LineShape& shape_;
  std::vector<Row> rows_;
  // Widths of the content alone, without the space on either side or the borders.
  std::vector<int> widths_;
  std::vector<char> alignments_;  // 'l', 'c', 'r' or 0
  std::vector<PlacedText> out_;
};

TableLayout::TableLayout(cmark_node* table, const LineShape& shape, const CellPieces& pieces)
    : shape_(shape) {
  const std::size_t columns = cmark_gfm_extensions_get_table_columns(table);
  const uint8_t* alignments = cmark_gfm_extensions_get_table_alignments(table);
  for (std::size_t c = 0; c < columns; ++c)
    alignments_.push_back(alignments != nullptr ? static_cast<char>(alignments[c]) : '\0');
  // Starting from 1 keeps a column whose cells are all empty from vanishing.
  widths_.assign(columns, 1);
  for (cmark_node* row = cmark_node_first_child(table); row != nullptr;
       row = cmark_node_next(row)) {
    Row laid;
    laid.place = {cmark_node_get_start_line(row), 1};
    for (cmark_node* cell = cmark_node_first_child(row);
         cell != nullptr && laid.cells.size() < columns; cell = cmark_node_next(cell)) {
      laid.cells.push_back({pieces(cell), laid.place});
    }
    // A row with too few cells is filled up with empty ones; the loop above has already stopped at
    // the column count.
    laid.cells.resize(columns, Cell{{}, laid.place});
    for (std::size_t c = 0; c < columns; ++c)
      widths_[c] = std::max(widths_[c], NaturalWidth(laid.cells[c].pieces));
    rows_.push_back(std::move(laid));
  }
}

// Narrows the widest columns until the table fits; false when it cannot.
bool TableLayout::Fit() {
  // The wider of the two prefixes is taken off, so that the box fits on the first line and on
  // those after it.
  const int room = shape_.width - std::max(shape_.first.columns, shape_.rest.columns);
  const auto total = [&] {
    // A column costs its width, two spaces and one border, and the last border adds 1: widths 10
    // and 20 need 30 + 6 + 1 = 37 columns.
    return std::accumulate(widths_.begin(), widths_.end(), 0) +
           3 * static_cast<int>(widths_.size()) + 1;
  };
  while (total() > room) {
    const auto widest = std::max_element(widths_.begin(), widths_.end());
    // Columns already at or below the limit are not narrowed. Nine columns of width 6 need 82
    // columns, so in a room of 80 this gives up. The widths may be partly narrowed by then, but
    // Blocks uses just their number.
    if (widest == widths_.end() || *widest <= kNarrowestColumn) return false;
    // One column at a time from the widest, the leftmost among equals, so wide columns come down
    // towards the others first: 10 and 30 in a room of 31 end as 10 and 14.
    --*widest;
  }
  return true;
}

void TableLayout::Rule(const char* left, const char* middle, const char* right, SourcePlace place) {
  PlacedText line = NextPrefix();
  line.Add(left, place, 1);
  for (std::size_t c = 0; c < widths_.size(); ++c) {
    if (c > 0) line.Add(middle, place, 1);
    // The 2 covers the spaces BoxRow puts around a cell, which keeps the joints in line with its
    // vertical bars.
    line.Add(Repeated("─", widths_[c] + 2), place, widths_[c] + 2);
  }
  line.Add(right, place, 1);
  out_.push_back(std::move(line));
}

void TableLayout::BoxRow(const Row& row) {
  std::vector<std::vector<PlacedText>> cells;
  // Starts at 1 so that a row of empty cells still draws a line.
  std::size_t height = 1;
  for (std::size_t c = 0; c < widths_.size(); ++c) {
    LineShape shape;
    shape.width = widths_[c];
    shape.least_room = 1;
    cells.push_back(FillLines(row.cells[c].pieces, shape));
    height = std::max(height, cells.back().size());
  }
  for (std::size_t n = 0; n < height; ++n) {
    PlacedText line = NextPrefix();
    line.Add("│", row.place, 1);
    for (std::size_t c = 0; c < widths_.size(); ++c) {
      const PlacedText empty;
      const PlacedText& text = n < cells[c].size() ? cells[c][n] : empty;
      // A line wider than its column would make this negative, and the lengths of the padding
      // strings below with it.
      const int spare = std::max(widths_[c] - text.columns, 0);
      // Centred text gets the odd column after it: a spare of 5 gives 2 before and 3 after.
      // Without a known alignment the text stands at the left.
      const int before = alignments_[c] == 'r' ? spare : alignments_[c] == 'c' ? spare / 2 : 0;
      line.Add(std::string(static_cast<std::size_t>(before) + 1, ' '), row.place, before + 1);
      line.Append(text);
      line.Add(std::string(static_cast<std::size_t>(spare - before) + 1, ' '), row.place,
               spare - before + 1);
      line.Add("│", row.place, 1);
    }
    out_.push_back(std::move(line));
  }
}

// Each row a block: its cells, each after its column's header and a colon, with a blank
// line between rows.
void TableLayout::Blocks() {
  if (rows_.empty()) return;
  const Row& header = rows_.front();
  for (std::size_t r = 1; r < rows_.size(); ++r) {
    // The separating line still carries its prefix, so a quote's bar runs on through it.
    if (r > 1) out_.push_back(NextPrefix());
    for (std::size_t c = 0; c < widths_.size(); ++c) {
      // A copy, because the header's pieces are used again for every row.
      std::vector<LayoutPiece> pieces = header.cells[c].pieces;
      pieces.push_back({LayoutPiece::Kind::kText, ":", header.place, 1});
      pieces.push_back({LayoutPiece::Kind::kSpace, " ", header.place, 1});
      pieces.insert(pieces.end(), rows_[r].cells[c].pieces.begin(), rows_[r].cells[c].pieces.end());
      LineShape shape;
      shape.first = NextPrefix();
      shape.rest = shape_.rest;
      // Wrapped lines are indented by 4 columns, which sets them apart from the next cell's
      // header.
      shape.rest.Add("    ", rows_[r].place, 4);
      shape.width = shape_.width;
      for (PlacedText& line : FillLines(pieces, shape)) out_.push_back(std::move(line));
    }
  }
}

std::vector<PlacedText> TableLayout::Lines() {
  // Fit has to run before anything is drawn, as it sets the widths that Rule and BoxRow share.
  if (!Fit()) {
    Blocks();
    return std::move(out_);
  }
  const SourcePlace top = rows_.empty() ? SourcePlace{1, 1} : rows_.front().place;
  Rule("┌", "┬", "┐", top);
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    BoxRow(rows_[r]);
    // The rule under the header is left out when no row follows, since the bottom rule then closes
    // the box directly.
    if (r == 0 && rows_.size() > 1) Rule("├", "┼", "┤", rows_[1].place);
  }
  Rule("└", "┴", "┘", rows_.empty() ? top : rows_.back().place);
  return std::move(out_);
}

}  // namespace

std::vector<PlacedText> LayOutTable(cmark_node* table, const LineShape& shape,
                                    const CellPieces& pieces) {
  return TableLayout(table, shape, pieces).Lines();
}

}  // namespace tools
