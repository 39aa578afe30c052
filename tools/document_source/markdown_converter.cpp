// Blocks are written with the prefixes their containers give them: a list item's marker on its
// first line and spaces under it on the others, a quote's bar on every line. A blank line
// separates blocks; it is written only before the next line, so that a block that writes
// nothing (raw HTML, the title's heading) leaves no gap.
#include "tools/document_source/markdown_converter.h"

#include <cmark-gfm-core-extensions.h>

#include <algorithm>
#include <map>

#include "tools/document_source/heading_anchor.h"
#include "tools/document_source/markdown_inlines.h"
#include "tools/document_source/markdown_table.h"

namespace tools {

namespace {

// A pick is chosen by a single digit, 1 to 9. SectionsMenu and MoreSections both step by one less
// than this, since the last digit of a full menu leads on to the next menu.
constexpr std::size_t kDigitPicks = 9;
// Quotes and lists deeper than this are laid out at this depth: a row has room for no more,
// and the walk over them stays shallow whatever the source.
constexpr int kDeepestContainer = 24;
// How much of the first raw HTML the warning quotes.
constexpr std::size_t kQuotedHtml = 40;
// A code block is indented by this much where its widest line leaves the room.
constexpr int kCodeIndent = 4;

std::string_view TypeName(cmark_node* node) { return cmark_node_get_type_string(node); }

std::string_view Literal(cmark_node* node) {
  const char* literal = cmark_node_get_literal(node);
  return literal != nullptr ? std::string_view(literal) : std::string_view();
}

struct Heading {
  cmark_node* node;
  int level;
  std::string anchor;  // the notation's name: the GitHub anchor where it is one
  SourcePlace place;
};

// Both hold the whole prefix from the left edge, outer containers included. A block that writes
// several lines uses first once and rest from then on.
struct Prefix {
  PlacedText first, rest;
};

// Text, places and columns shrink together: there is one place for each byte, and a space is one
// byte and one column.
PlacedText Trimmed(PlacedText text) {
  while (!text.text.empty() && text.text.back() == ' ') {
    text.text.pop_back();
    text.places.pop_back();
    --text.columns;
  }
  return text;
}

// Takes the prefix by value, so the caller's own stays as it was for the next block. The width is
// in columns, not bytes: "│ " is four bytes but two columns, and an anchor's notation has width 0.
PlacedText With(PlacedText prefix, std::string_view notation, SourcePlace place, int width) {
  prefix.Add(notation, place, width);
  return prefix;
}

std::string Spaces(int count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

// Serves for one document: the members carry the state of a single walk, and Convert moves the
// result out at its end. The text, front matter and options are held by reference and must outlive
// it.
class Converter {
 public:
  Converter(const MarkdownText& text, const FrontMatter& front_matter,
            const MarkdownOptions& options)
      : text_(text), front_matter_(front_matter), options_(options) {}

  ConvertedMarkdown Convert(cmark_node* document);

 private:
  InlineContext Inlines() { return {text_, options_.fold, anchors_, result_.warnings, html_}; }
  void FindHeadings(cmark_node* document);
  void Header();
  void FirstPageMenu(cmark_node* document);
  void SectionsMenu(std::size_t from, const Prefix& prefix);
  void MoreSections();

  void Emit(const PlacedText& line);
  // Only notes the blank line; Emit writes it before the next line. A second call before that
  // replaces the first, so two blank lines never pile up, and nothing is noted before the first
  // line. Trimming leaves a quote's blank line as "│" without a trailing space.
  void Separate(const PlacedText& prefix) {
    if (emitted_) blank_ = Trimmed(prefix);
  }
  void Blocks(cmark_node* parent, const Prefix& prefix, bool tight);
  void LeafBlocks(cmark_node* parent, const Prefix& prefix);
  void Block(cmark_node* node, const Prefix& prefix);
  void Paragraph(cmark_node* node, const Prefix& prefix);
  void HeadingBlock(cmark_node* node, const Prefix& prefix);
  void CodeBlock(cmark_node* node, const Prefix& prefix);
  void List(cmark_node* node, const Prefix& prefix);
  void Table(cmark_node* node, const Prefix& prefix);
  void Fill(const std::vector<LayoutPiece>& pieces, const Prefix& prefix);

  // Menus of picks.
  bool IsMenuList(cmark_node* list, int depth = 0) const;
  cmark_node* MenuLink(cmark_node* item, int depth = 0) const;
  void Menu(cmark_node* list, const Prefix& prefix);
  void MenuEntry(const std::string& anchor, const std::vector<LayoutPiece>& pieces,
                 SourcePlace place, const Prefix& prefix);

  const MarkdownText& text_;
  const FrontMatter& front_matter_;
  const MarkdownOptions& options_;
  ConvertedMarkdown result_;
  // Filled by FindHeadings and not added to afterwards, since sections_ keeps pointers into it.
  std::vector<Heading> headings_;
  std::map<std::string, std::string, std::less<>> anchors_;  // GitHub anchor: notation name
  // Indexes into headings_ rather than pointers, as the vector may move its elements while it is
  // being filled.
  std::map<cmark_node*, std::size_t> heading_of_node_;
  cmark_node* title_ = nullptr;
  int top_level_ = 0;  // the level of the top-level sections' headings
  LeftOutHtml html_;
  std::optional<PlacedText> blank_;  // a blank line to write before the next line
  bool emitted_ = false;
  bool first_line_ = true;
  // Index in result_.sections of the section being written; -1 before the first top-level heading.
  int section_ = -1;
  int list_depth_ = 0;
  int depth_ = 0;                         // containers open around the block being written
  std::size_t menu_picks_ = 0;            // picks numbered so far in the menu being written
  std::vector<const Heading*> sections_;  // the top-level sections' headings
  std::size_t more_menus_ = 0;            // menus of further sections to write at the end
};

// Goes over the whole tree before anything is written, because a link or a menu may lead to a
// heading further down. The names are handed out in document order, the title's included, so that
// repeated headings get the same -1, -2 that GitHub gives them.
void Converter::FindHeadings(cmark_node* document) {
  HeadingAnchors names;
  cmark_iter* iter = cmark_iter_new(document);
  for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
    cmark_node* node = cmark_iter_get_node(iter);
    if (event != CMARK_EVENT_ENTER || cmark_node_get_type(node) != CMARK_NODE_HEADING) continue;
    const std::string github = names.Add(PlainText(node));
    // A name the notation cannot hold is replaced by the heading's number: the third heading
    // becomes ".h3". GitHub's rule drops '.', so such a name cannot clash with that of another
    // heading.
    const std::string anchor =
        IsAnchorName(github) ? github : ".h" + std::to_string(headings_.size() + 1);
    anchors_.emplace(github, anchor);
    heading_of_node_[node] = headings_.size();
    headings_.push_back({node, cmark_node_get_heading_level(node), anchor, NodePlace(node, text_)});
    if (!title_ && !front_matter_.has_title && headings_.back().level == 1) title_ = node;
  }
  cmark_iter_free(iter);
  // The smallest level apart from the title's: a title of level 1 followed by levels 2, 3 and 2
  // gives 2, while a second heading of level 1 gives 1. It stays 0 when the title is the only
  // heading, and then no heading matches it.
  for (const Heading& heading : headings_) {
    if (heading.node != title_ && (top_level_ == 0 || heading.level < top_level_))
      top_level_ = heading.level;
  }
}

// The title line from the first level-1 heading, after the front matter's settings.
void Converter::Header() {
  result_.lines = front_matter_.header;
  if (title_ != nullptr) {
    const SourcePlace place = NodePlace(title_, text_);
    PlacedText line;
    line.Add("#title: ", place, 0);
    std::vector<LayoutPiece> pieces;
    InlineContext context = Inlines();
    AppendInlines(title_, context, true, pieces);
    // A space is held back until more text follows, so runs of them become one and the title
    // neither starts nor ends with one. The "#title: " itself has width 0, so columns is still 0
    // until the first text. Styles and other pieces are dropped.
    bool space = false;
    for (const LayoutPiece& piece : pieces) {
      if (piece.kind == LayoutPiece::Kind::kSpace) {
        space = line.columns > 0;
      } else if (piece.kind == LayoutPiece::Kind::kText) {
        if (space) line.Add(" ", piece.place, 1);
        space = false;
        line.Add(piece.notation, piece.place, piece.width);
      }
    }
    result_.lines.push_back(line.Finish());
  }
  result_.header_lines = result_.lines.size();
}

void Converter::Emit(const PlacedText& line) {
  // The pending line is copied and cleared before Emit calls itself; otherwise the inner call
  // would find it again and never end.
  if (blank_) {
    PlacedText blank = *blank_;
    blank_.reset();
    Emit(blank);
  }
  PlacedText out = line;
  if (first_line_ && title_ != nullptr) {
    // Links to the title's heading lead to the first line.
    const Heading& title = headings_[heading_of_node_.at(title_)];
    // The title's heading writes nothing in the body, so its anchor is put here. Each byte
    // inserted in the text needs its place as well, while columns stays, as the notation takes no
    // room on the screen.
    const std::string anchor = "{#" + title.anchor + "}";
    out.text.insert(0, anchor);
    out.places.insert(out.places.begin(), anchor.size(), title.place);
  }
  if (first_line_) {
    const bool titled =
        std::any_of(result_.lines.begin(), result_.lines.end(), [](const PlacedLine& setting) {
          return setting.text.starts_with("#title:") || setting.text.starts_with("#kind:");
        });
    // Without a title line, the first line must not begin as one does.
    if (!titled && !out.text.empty() && IsTitleKind(static_cast<uint8_t>(out.text[0]))) {
      result_.lines.push_back(PlacedText{"#kind: #", PlaceMap(8, out.places[0]), 0}.Finish());
      ++result_.header_lines;
    }
    // Nor read as a setting.
    if (LooksLikeHeaderLine(out.text)) {
      // The empty braces move the text away from the start of the line, so it no longer begins
      // like a setting.
      out.text.insert(0, "{}");
      out.places.insert(out.places.begin(), 2, out.places.front());
    }
    first_line_ = false;
  }
  result_.lines.push_back(out.Finish());
  // One entry for each line after the header: the entry at i belongs to line header_lines + i.
  // Header lines have none, which is why they are pushed to result_.lines directly.
  result_.section_of_line.push_back(section_);
  emitted_ = true;
}

void Converter::Fill(const std::vector<LayoutPiece>& pieces, const Prefix& prefix) {
  LineShape shape;
  shape.first = prefix.first;
  shape.rest = prefix.rest;
  shape.width = options_.width;
  for (const PlacedText& line : FillLines(pieces, shape)) Emit(line);
}

// The first prefix, which may hold a list marker, is kept until a block has really written a line.
// Raw HTML at the start of an item thus leaves the marker for the paragraph after it.
void Converter::Blocks(cmark_node* parent, const Prefix& prefix, bool tight) {
  if (depth_ >= kDeepestContainer) return LeafBlocks(parent, prefix);
  ++depth_;
  bool first = true;
  for (cmark_node* node = cmark_node_first_child(parent); node != nullptr;
       node = cmark_node_next(node)) {
    if (!first && !tight) Separate(prefix.rest);
    const std::size_t before = result_.lines.size();
    Block(node, first ? prefix : Prefix{prefix.rest, prefix.rest});
    first = first && result_.lines.size() == before;
  }
  --depth_;
}

// The blocks that hold no others, in the order they stand, however deep inside containers.
void Converter::LeafBlocks(cmark_node* parent, const Prefix& prefix) {
  cmark_iter* iter = cmark_iter_new(parent);
  cmark_node* inside = nullptr;  // a leaf being passed over
  bool first = true;
  for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
    cmark_node* node = cmark_iter_get_node(iter);
    if (inside != nullptr) {
      if (node == inside && event == CMARK_EVENT_EXIT) inside = nullptr;
      continue;
    }
    const cmark_node_type type = cmark_node_get_type(node);
    // These are passed through without a bar or marker of their own, so what they hold is laid out
    // with the prefix of the deepest level allowed.
    const bool container = type == CMARK_NODE_DOCUMENT || type == CMARK_NODE_BLOCK_QUOTE ||
                           type == CMARK_NODE_LIST || type == CMARK_NODE_ITEM;
    if (event != CMARK_EVENT_ENTER || container || node == parent ||
        (type & CMARK_NODE_TYPE_MASK) != CMARK_NODE_TYPE_BLOCK)
      continue;
    if (!first) Separate(prefix.rest);
    Block(node, first ? prefix : Prefix{prefix.rest, prefix.rest});
    first = false;
    inside = node;
  }
  cmark_iter_free(iter);
}

void Converter::Block(cmark_node* node, const Prefix& prefix) {
  switch (cmark_node_get_type(node)) {
    case CMARK_NODE_PARAGRAPH:
      return Paragraph(node, prefix);
    case CMARK_NODE_HEADING:
      return HeadingBlock(node, prefix);
    case CMARK_NODE_CODE_BLOCK:
      return CodeBlock(node, prefix);
    case CMARK_NODE_LIST:
      return List(node, prefix);
    case CMARK_NODE_BLOCK_QUOTE: {
      const SourcePlace place = NodePlace(node, text_);
      // The bar goes on the first line and on the others alike, and a quote within a quote adds
      // its own: "│ │ ".
      return Blocks(node, {With(prefix.first, "│ ", place, 2), With(prefix.rest, "│ ", place, 2)},
                    false);
    }
    case CMARK_NODE_THEMATIC_BREAK: {
      // The rule takes what the prefix leaves of the row: at a width of 78 behind a quote's two
      // columns, 76. At least one column is drawn even where the prefix fills the row.
      const int columns = std::max(options_.width - prefix.first.columns, 1);
      std::string rule;
      for (int i = 0; i < columns; ++i) rule += "─";
      return Emit(With(prefix.first, rule, NodePlace(node, text_), columns));
    }
    case CMARK_NODE_HTML_BLOCK:
      // Only the first piece is kept for the warning; the others are counted. Nothing is emitted,
      // so the callers that compare the number of lines see that the block was empty.
      if (html_.count++ == 0) {
        html_.first = NodePlace(node, text_);
        html_.first_text = Literal(node);
      }
      return;
    default:
      // The table extension gets its node type at run time, so it cannot be a case label and is
      // told by its name. Any other block is written as the blocks it holds.
      if (TypeName(node) == "table") return Table(node, prefix);
      return Blocks(node, prefix, false);
  }
}

void Converter::Paragraph(cmark_node* node, const Prefix& prefix) {
  std::vector<LayoutPiece> pieces;
  InlineContext context = Inlines();
  AppendInlines(node, context, false, pieces);
  Fill(pieces, prefix);
}

void Converter::HeadingBlock(cmark_node* node, const Prefix& prefix) {
  // Header has already written the title, and Emit puts its anchor on the first line.
  if (node == title_) return;
  const Heading& heading = headings_[heading_of_node_.at(node)];
  if (heading.level == top_level_) {
    // Counted before any line is emitted, so the heading's own lines belong to the new section, as
    // does the blank line still pending before it.
    ++section_;
    result_.sections.push_back({PlainText(node), heading.place});
  }
  std::vector<LayoutPiece> pieces;
  pieces.push_back({LayoutPiece::Kind::kStyleOn, "b", heading.place, 0});
  InlineContext context = Inlines();
  AppendInlines(node, context, true, pieces);
  // The closing piece takes the place of the last one; there is one even for an empty heading, the
  // opening style.
  pieces.push_back({LayoutPiece::Kind::kStyleOff, "b", pieces.back().place, 0});
  LineShape shape;
  shape.first = With(prefix.first, "{#" + heading.anchor + "}", heading.place, 0);
  shape.rest = prefix.rest;
  shape.width = options_.width;
  // The underline is as long as the widest line of the heading without its prefix: in a quote, a
  // line of 12 columns gives 10. An empty heading still gets one character.
  int widest = 0;
  for (const PlacedText& line : FillLines(pieces, shape)) {
    widest = std::max(widest, line.columns - prefix.rest.columns);
    Emit(line);
  }
  const char* rule = heading.level == 1 ? "═" : heading.level == 2 ? "─" : "·";
  PlacedText underline = prefix.rest;
  for (int i = 0; i < std::max(widest, 1); ++i) underline.Add(rule, heading.place, 1);
  Emit(underline);
}

// Lines as they are, TABs set to tab stops; the parser's literal is placed line by line in
// the source, where each code line ends its source line.
void Converter::CodeBlock(cmark_node* node, const Prefix& prefix) {
  std::string_view code = Literal(node);
  // The parser ends the literal with a newline; left there, it would add an empty line at the end
  // of the block.
  if (code.ends_with('\n')) code.remove_suffix(1);
  int fence_length = 0, fence_offset = 0;
  char fence = 0;
  const bool fenced = cmark_node_get_fenced(node, &fence_length, &fence_offset, &fence) != 0;
  // A fenced block starts at its fence, with the code on the line after; an indented one starts
  // with the code itself.
  int line_number = cmark_node_get_start_line(node) + (fenced ? 1 : 0);
  std::vector<PlacedText> lines;
  int widest = 0;
  // The bound includes code.size(), so an empty block still gives one empty line, and a blank last
  // line is kept: "a\n" gives "a" and "".
  for (std::size_t start = 0; start <= code.size(); ++line_number) {
    const std::size_t end = std::min(code.find('\n', start), code.size());
    const std::string_view line = code.substr(start, end - start);
    const std::string_view source = text_.Line(line_number);
    // The source line may begin with the marks of its containers: for "> int x;" and the code "int
    // x;", at is 2. Where the code is not the end of the line, the whole source line is aligned
    // instead.
    const std::size_t at = source.ends_with(line) ? source.size() - line.size() : 0;
    const std::size_t offset = text_.OffsetOf(line_number, static_cast<int>(at) + 1);
    const PlaceMap places = text_.Align(line, offset, offset + source.size() - at);
    PlacedText laid;
    std::size_t index = 0;
    for (const std::string_view character : Characters(line)) {
      const SourcePlace place =
          index < places.size() ? places[index] : text_.EndOfLine(line_number);
      ++index;
      if (character == "\t") {
        // Counted from the start of the code, not of the row, so the prefix and indent do not
        // shift the columns. With stops 8 apart, a TAB at column 3 becomes 5 spaces and one at
        // column 8 becomes 8.
        const int spaces = kTabColumns - laid.columns % kTabColumns;
        laid.Add(Spaces(spaces), place, spaces);
      } else {
        laid.Add(Escaped(character), place, CharacterWidth(character, options_.fold));
      }
    }
    widest = std::max(widest, laid.columns);
    lines.push_back(std::move(laid));
    start = end + 1;
  }
  // The widest line decides for the whole block, which keeps its lines aligned: at a width of 78
  // without a prefix, 70 columns leave the full 4, 76 leave 2, and 80 leave 0. Code lines are not
  // wrapped, so the last stay too long.
  const int indent = std::clamp(options_.width - prefix.rest.columns - widest, 0, kCodeIndent);
  const SourcePlace place = NodePlace(node, text_);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    PlacedText line = n == 0 ? prefix.first : prefix.rest;
    if (lines[n].text.empty()) {
      Emit(Trimmed(line));
      continue;
    }
    line.Add(Spaces(indent), place, indent);
    line.Append(lines[n]);
    Emit(line);
  }
}

void Converter::List(cmark_node* node, const Prefix& prefix) {
  if (IsMenuList(node)) {
    // Reset here and not in Menu, which calls itself for deeper menus and numbers straight on
    // through them.
    menu_picks_ = 0;
    return Menu(node, prefix);
  }
  const bool tight = cmark_node_get_list_tight(node) != 0;
  const bool ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
  const char delimiter = cmark_node_get_list_delim(node) == CMARK_PAREN_DELIM ? ')' : '.';
  // The markers are made before any item is written, since the widest sets the indent of all: in a
  // list from 9 to 10, " 9." is set right to match "10.", and the text starts at column 4.
  std::vector<std::string> markers;
  std::size_t marker_width = 0;
  int number = cmark_node_get_list_start(node);
  for (cmark_node* item = cmark_node_first_child(node); item != nullptr;
       item = cmark_node_next(item)) {
    static constexpr const char* kBullets[] = {"∙", "─", "·"};
    // The bullet follows the depth of nesting and comes round again after three; numbered lists
    // around this one count too.
    markers.push_back(ordered ? std::to_string(number++) + delimiter : kBullets[list_depth_ % 3]);
    marker_width = std::max(marker_width, CharacterCount(markers.back()));
  }
  ++list_depth_;
  std::size_t n = 0;
  for (cmark_node* item = cmark_node_first_child(node); item != nullptr;
       item = cmark_node_next(item), ++n) {
    if (n > 0 && !tight) Separate(prefix.rest);
    const SourcePlace place = NodePlace(item, text_);
    const int width = static_cast<int>(marker_width) + 1;
    const std::string marker =
        ordered ? Spaces(static_cast<int>(marker_width - CharacterCount(markers[n]))) + markers[n]
                : markers[n];
    Prefix item_prefix{With(n == 0 ? prefix.first : prefix.rest, marker + " ", place, width),
                       With(prefix.rest, Spaces(width), place, width)};
    if (TypeName(item) == "tasklist") {
      const bool done = cmark_gfm_extensions_get_tasklist_item_checked(item);
      item_prefix.first.Add(done ? "[√] " : "[ ] ", place, 4);
      item_prefix.rest.Add(Spaces(4), place, 4);
    }
    // Comparing the number of lines also catches an item holding nothing but raw HTML, which would
    // otherwise lose its marker and, in a numbered list, leave a gap.
    const std::size_t before = result_.lines.size();
    Blocks(item, item_prefix, tight);
    if (result_.lines.size() == before) Emit(Trimmed(item_prefix.first));  // an empty item
  }
  --list_depth_;
}

void Converter::Table(cmark_node* node, const Prefix& prefix) {
  LineShape shape;
  shape.first = prefix.first;
  shape.rest = prefix.rest;
  shape.width = options_.width;
  // LayOutTable asks for the pieces of a cell through this. A cell is in the header by the type of
  // its row, and its text is then wrapped in bold.
  const CellPieces pieces = [&](cmark_node* cell) {
    std::vector<LayoutPiece> out;
    InlineContext context = Inlines();
    const bool header = TypeName(cmark_node_parent(cell)) == "table_header";
    const SourcePlace place = NodePlace(cell, text_);
    if (header) out.push_back({LayoutPiece::Kind::kStyleOn, "b", place, 0});
    AppendInlines(cell, context, false, out);
    if (header) out.push_back({LayoutPiece::Kind::kStyleOff, "b", out.back().place, 0});
    return out;
  };
  for (const PlacedText& line : LayOutTable(node, shape, pieces)) Emit(line);
}

// The link that is all an item of a menu says, with the list of a deeper menu after it.
cmark_node* Converter::MenuLink(cmark_node* item, int depth) const {
  cmark_node* paragraph = cmark_node_first_child(item);
  if (paragraph == nullptr || cmark_node_get_type(paragraph) != CMARK_NODE_PARAGRAPH)
    return nullptr;
  cmark_node* after = cmark_node_next(paragraph);
  // Only one thing may follow the paragraph: a list that is itself a menu. This and IsMenuList
  // call each other down the tree, with depth counting the levels.
  if (after != nullptr && (cmark_node_get_type(after) != CMARK_NODE_LIST ||
                           !IsMenuList(after, depth + 1) || cmark_node_next(after) != nullptr)) {
    return nullptr;
  }
  cmark_node* link = nullptr;
  for (cmark_node* node = cmark_node_first_child(paragraph); node != nullptr;
       node = cmark_node_next(node)) {
    const bool blank = cmark_node_get_type(node) == CMARK_NODE_TEXT &&
                       Literal(node).find_first_not_of(" \t") == std::string_view::npos;
    if (blank) continue;
    // A second link or any other inline beside the link makes the item ordinary text; blank text
    // is let pass.
    if (link != nullptr || cmark_node_get_type(node) != CMARK_NODE_LINK) return nullptr;
    link = node;
  }
  if (link == nullptr) return nullptr;
  const char* url = cmark_node_get_url(link);
  // The link must lead to a heading of this document; one to a web page or an unknown name makes
  // the whole list an ordinary one.
  return url != nullptr && anchors_.contains(LinkedAnchor(url)) ? link : nullptr;
}

bool Converter::IsMenuList(cmark_node* list, int depth) const {
  // The levels tried are added to the containers already open, so the recursion stops at the same
  // limit as Blocks, and a menu nested too deep is written as a plain list.
  if (cmark_node_first_child(list) == nullptr || depth_ + depth >= kDeepestContainer) return false;
  for (cmark_node* item = cmark_node_first_child(list); item != nullptr;
       item = cmark_node_next(item)) {
    if (MenuLink(item, depth) == nullptr) return false;
  }
  return true;
}

// "  1  Entry": the digit in bold with its target, two spaces, the entry; past the ninth pick
// an entry has no digit of its own.
void Converter::MenuEntry(const std::string& anchor, const std::vector<LayoutPiece>& pieces,
                          SourcePlace place, const Prefix& prefix) {
  Prefix entry = prefix;
  if (++menu_picks_ <= kDigitPicks) {
    // Three columns in all, the digit and two spaces, as the notation around them has no width.
    // The bullet and the spaces under it take three as well, so entries line up.
    entry.first.Add("{b}" + std::to_string(menu_picks_) + "{/b}{->#" + anchor + "}  ", place, 3);
  } else {
    entry.first.Add("∙  ", place, 3);
  }
  entry.rest.Add("   ", place, 3);
  Fill(pieces, entry);
}

void Converter::Menu(cmark_node* list, const Prefix& prefix) {
  bool first = true;
  for (cmark_node* item = cmark_node_first_child(list); item != nullptr;
       item = cmark_node_next(item)) {
    // Not tested for null: the callers come here only after IsMenuList has accepted the list, and
    // with it each item's link and anchor.
    cmark_node* link = MenuLink(item);
    const SourcePlace place = NodePlace(link, text_);
    std::vector<LayoutPiece> pieces;
    InlineContext context = Inlines();
    AppendInlines(link, context, true, pieces);
    const Prefix entry_prefix{With(first ? prefix.first : prefix.rest, "  ", place, 2),
                              With(prefix.rest, "  ", place, 2)};
    MenuEntry(anchors_.at(LinkedAnchor(cmark_node_get_url(link))), pieces, place, entry_prefix);
    first = false;
    // Three columns here and the two added for each entry put the deeper digits under the text of
    // the entry above. Their picks go on from it: 1, then 2 and 3 inside, then 4.
    if (cmark_node* deeper = cmark_node_next(cmark_node_first_child(item)))
      Menu(deeper, {With(prefix.rest, "   ", place, 3), With(prefix.rest, "   ", place, 3)});
  }
}

// The sections from the one at from on as picks: nine, or eight and a ninth that leads to a
// menu of the next ones at the end of the document.
void Converter::SectionsMenu(std::size_t from, const Prefix& prefix) {
  menu_picks_ = 0;
  // Nine sections fit as they are; with 20, the first menu shows eight and leads on, the second
  // shows the next eight, and the third the last four.
  const bool more = sections_.size() - from > kDigitPicks;
  const std::size_t end = more ? from + kDigitPicks - 1 : sections_.size();
  for (std::size_t n = from; n < end; ++n) {
    std::vector<LayoutPiece> pieces;
    InlineContext context = Inlines();
    AppendInlines(sections_[n]->node, context, true, pieces);
    MenuEntry(sections_[n]->anchor, pieces, sections_[n]->place, prefix);
  }
  if (!more) return;
  const SourcePlace place = sections_[end]->place;
  std::vector<LayoutPiece> pieces;
  AppendText("More sections", PlaceMap(13, place), false, pieces);
  // Names a menu not written yet; MoreSections writes it, using more_menus_ as the number still to
  // come.
  MenuEntry(".more" + std::to_string(++more_menus_), pieces, place, prefix);
}

// The top-level sections as picks, unless the text before the first of them has a menu.
void Converter::FirstPageMenu(cmark_node* document) {
  for (const Heading& heading : headings_) {
    if (heading.node != title_ && heading.level == top_level_) sections_.push_back(&heading);
  }
  if (sections_.size() < 2) return;
  // Looks only at the document's own blocks ahead of the first section; a menu the author put
  // there takes the place of this one.
  for (cmark_node* node = cmark_node_first_child(document);
       node != nullptr && node != sections_.front()->node; node = cmark_node_next(node)) {
    if (cmark_node_get_type(node) == CMARK_NODE_LIST && IsMenuList(node)) return;
  }
  PlacedText indent;
  indent.Add("  ", sections_.front()->place, 2);
  SectionsMenu(0, {indent, indent});
  Separate({});
}

// The menus the ninth pick of a menu of sections leads to, each headed as a section is.
void Converter::MoreSections() {
  // SectionsMenu may raise more_menus_ inside the loop, so the bound is read afresh each time.
  // from moves by eight, the number of sections a full menu shows. section_ is left alone, so
  // these lines count with the last section begun.
  for (std::size_t menu = 1, from = kDigitPicks - 1; menu <= more_menus_;
       ++menu, from += kDigitPicks - 1) {
    const SourcePlace place = sections_[from]->place;
    Separate({});
    PlacedText heading;
    heading.Add("{#.more" + std::to_string(menu) + "}{b}More sections{/b}", place, 13);
    Emit(heading);
    PlacedText underline;
    for (int i = 0; i < 13; ++i) underline.Add("─", place, 1);
    Emit(underline);
    Separate({});
    PlacedText indent;
    indent.Add("  ", place, 2);
    SectionsMenu(from, {indent, indent});
  }
}

// The order matters: the headings must be known before the title and menus are written, and the
// header must be complete before the first line is emitted, which may still add to it.
ConvertedMarkdown Converter::Convert(cmark_node* document) {
  FindHeadings(document);
  Header();
  FirstPageMenu(document);
  Blocks(document, {}, false);
  MoreSections();
  // A document with nothing but a title gets an empty line to carry the title's anchor.
  if (first_line_ && title_ != nullptr) Emit({});
  if (html_.count > 0) {
    const std::string_view line =
        std::string_view(html_.first_text).substr(0, html_.first_text.find('\n'));
    const std::vector<std::string_view> characters = Characters(line);
    std::string first;
    // Cut by characters, not bytes, so that none is split in the middle.
    for (std::size_t i = 0; i < characters.size() && i < kQuotedHtml; ++i) first += characters[i];
    if (characters.size() > kQuotedHtml) first += "...";
    result_.warnings.Add(DiagnosticAt(
        html_.first,
        std::to_string(html_.count) + (html_.count == 1 ? " piece" : " pieces") +
            " of raw HTML left out, which a document cannot show; the first, here: " + first));
  }
  return std::move(result_);
}

}  // namespace

ConvertedMarkdown ConvertMarkdown(cmark_node* document, const MarkdownText& text,
                                  const FrontMatter& front_matter, const MarkdownOptions& options) {
  return Converter(text, front_matter, options).Convert(document);
}

}  // namespace tools
