// Inline nodes carry their places (cmark-gfm keeps them for inlines too): a text node's
// literal is aligned with the source it came from, character by character.
#include "tools/document_source/markdown_inlines.h"

#include <cstring>

#include "platform/utf8.h"
#include "tools/document_source/character_fold.h"
#include "tools/document_source/code_page_437.h"
#include "tools/document_source/heading_anchor.h"

namespace tools {

namespace {

// Turns the inline children of a cmark node into layout pieces that carry a place and a column
// width. AppendInlines drives the walk: text and code go through LiteralPlaces and AppendText,
// emphasis becomes a pair of style pieces, and a link's address follows its text when the walk
// leaves the link. Pieces are appended to the caller's list, whose last piece also lends its place
// to breaks and closing styles, so order matters. Warnings and the tally of raw HTML gather in the
// InlineContext. PlainText is a separate walk that yields a string, used here to compare a link's
// text with its address.
std::string_view TypeName(cmark_node* node) { return cmark_node_get_type_string(node); }

// cmark returns null for a node without a literal, which becomes an empty view here. The view
// points into the node's own memory, so it must not outlive the tree.
std::string_view Literal(cmark_node* node) {
  const char* literal = cmark_node_get_literal(node);
  return literal != nullptr ? std::string_view(literal) : std::string_view();
}

std::string_view Url(cmark_node* node) {
  const char* url = cmark_node_get_url(node);
  return url != nullptr ? std::string_view(url) : std::string_view();
}

PlaceMap LiteralPlaces(cmark_node* node, const MarkdownText& text) {
  const std::size_t from =
      text.OffsetOf(cmark_node_get_start_line(node), cmark_node_get_start_column(node));
  // cmark's end column is that of the last byte itself, so one is added to make the range half
  // open, as Align is given it elsewhere.
  const std::size_t to =
      text.OffsetOf(cmark_node_get_end_line(node), cmark_node_get_end_column(node)) + 1;
  return text.Align(Literal(node), from, to);
}

void Style(std::vector<LayoutPiece>& out, LayoutPiece::Kind kind, const char* style,
           SourcePlace place) {
  out.push_back({kind, style, place, 0});
}

// A run of text that stands at one place, such as a link's address.
void AppendAt(std::string_view literal, SourcePlace place, bool fold,
              std::vector<LayoutPiece>& out) {
  // The map repeats the one place for every character, so its size is the count of characters, not
  // of bytes.
  AppendText(literal, PlaceMap(CharacterCount(literal), place), fold, out);
}

// After a link's text: its address, unless it names a heading here or is the text itself.
void AppendAddress(cmark_node* link, InlineContext& context, bool plain,
                   std::vector<LayoutPiece>& out) {
  const std::string_view url = Url(link);
  const SourcePlace place = NodePlace(link, context.text);
  // Links within the document are settled before plain is looked at, so a heading's text also gets
  // the warning for an anchor that does not exist.
  if (url.starts_with('#')) {
    const std::string anchor = LinkedAnchor(url);
    if (!context.anchors.contains(anchor)) {
      context.warnings.Add(DiagnosticAt(place, "the link to " + std::string(url) +
                                                   " names no heading of this document; it shows"
                                                   " as its text alone"));
    }
    return;
  }
  const std::string shown = PlainText(link);
  if (plain || url.empty() || url == shown || url == "mailto:" + shown) return;
  // The space is a piece of its own, so that a line may break between the link's text and its
  // address.
  out.push_back({LayoutPiece::Kind::kSpace, " ", place, 1});
  AppendAt("(" + std::string(url) + ")", place, context.fold, out);
}

// The style an inline node switches on, if any.
const char* StyleOf(cmark_node* node) {
  switch (cmark_node_get_type(node)) {
    case CMARK_NODE_EMPH:
      return "i";
    case CMARK_NODE_STRONG:
      return "b";
    case CMARK_NODE_CODE:
      return "u";
    default:
      return nullptr;
  }
}

}  // namespace

SourcePlace NodePlace(cmark_node* node, const MarkdownText& text) {
  return text.PlaceAt(
      text.OffsetOf(cmark_node_get_start_line(node), cmark_node_get_start_column(node)));
}

int CharacterWidth(std::string_view character, bool fold) {
  // One column is the answer for a character that does not decode, that code page 437 holds, that
  // has no fold, or when folding is off. Otherwise the fold's size counts: a fold of size 3 takes
  // 3 columns.
  const auto decoded = platform::DecodeUtf8(character, 0, platform::Utf8Check::kStrict);
  if (!decoded || platform::Cp437ByteOf(decoded->code) || !fold) return 1;
  const auto folded = FoldCharacter(decoded->code);
  return folded ? static_cast<int>(folded->size()) : 1;
}

std::string_view Escaped(std::string_view character) {
  return character == "{" ? std::string_view("{{") : character;
}

void AppendText(std::string_view literal, const PlaceMap& places, bool fold,
                std::vector<LayoutPiece>& out) {
  const std::vector<std::string_view> characters = Characters(literal);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const SourcePlace place = i < places.size() ? places[i] : SourcePlace{1, 1};
    const std::string_view character = characters[i];
    if (character == " " || character == "\t" || character == "\n") {
      out.push_back({LayoutPiece::Kind::kSpace, " ", place, 1});
    } else {
      // The width is taken from the character before escaping, so a brace written as two still
      // counts as one column.
      out.push_back({LayoutPiece::Kind::kText, std::string(Escaped(character)), place,
                     CharacterWidth(character, fold)});
    }
  }
}

// The walk is cmark-gfm's iterator rather than a recursion, so that emphasis nested as deep
// as a source allows costs no stack.
void AppendInlines(cmark_node* parent, InlineContext& context, bool plain,
                   std::vector<LayoutPiece>& out) {
  cmark_iter* iter = cmark_iter_new(parent);
  for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
    cmark_node* node = cmark_iter_get_node(iter);
    // The iterator also reports the parent itself, on entering and on leaving; skipping it keeps
    // the parent's own style or address out of the pieces.
    if (node == parent) continue;
    const bool enter = event == CMARK_EVENT_ENTER;
    const SourcePlace place = NodePlace(node, context.text);
    // Read before this node adds anything, so it is the place of what came before, which may be a
    // piece the caller had already put in the list.
    const SourcePlace last = out.empty() ? place : out.back().place;
    const char* style = plain ? nullptr : StyleOf(node);
    // Emphasis and strong text close here. In plain mode style is null, so their events fall
    // through to the switch and add nothing.
    if (style != nullptr && !enter) {
      Style(out, LayoutPiece::Kind::kStyleOff, style, last);
      continue;
    }
    if (style != nullptr) Style(out, LayoutPiece::Kind::kStyleOn, style, place);
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_TEXT:
      case CMARK_NODE_CODE:
        AppendText(Literal(node), LiteralPlaces(node, context.text), context.fold, out);
        // A code node is a leaf, for which the iterator gives no exit event, so its style is
        // switched off here. The list cannot be empty, since the style-on piece was pushed above.
        if (style != nullptr) Style(out, LayoutPiece::Kind::kStyleOff, style, out.back().place);
        break;
      case CMARK_NODE_SOFTBREAK:
        out.push_back({LayoutPiece::Kind::kSpace, " ", last, 1});
        break;
      case CMARK_NODE_LINEBREAK:
        out.push_back(
            {plain ? LayoutPiece::Kind::kSpace : LayoutPiece::Kind::kBreak, " ", last, 1});
        break;
      case CMARK_NODE_LINK:
        // The address waits for the exit event, when the link's text is already in the list.
        if (!enter) AppendAddress(node, context, plain, out);
        break;
      case CMARK_NODE_HTML_INLINE:
        // The count rises for every tag, while the place and text are kept from the first one,
        // which may come from an earlier call with the same context.
        if (context.html.count++ == 0) {
          context.html.first = place;
          context.html.first_text = Literal(node);
        }
        break;
      default:
        // Struck-through text keeps its marks, which a reader of plain text understands.
        if (TypeName(node) == "strikethrough")
          AppendAt("~~", enter ? place : last, context.fold, out);
        break;
    }
  }
  cmark_iter_free(iter);
}

// Joins the literals of text and code nodes at any depth and turns both kinds of break into a
// space, so a bold a, a line break and a code b give "a b". Entering events are enough, as these
// nodes are leaves.
std::string PlainText(cmark_node* parent) {
  std::string text;
  cmark_iter* iter = cmark_iter_new(parent);
  for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
    if (event != CMARK_EVENT_ENTER) continue;
    cmark_node* node = cmark_iter_get_node(iter);
    const cmark_node_type type = cmark_node_get_type(node);
    if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE) text += Literal(node);
    if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK) text += ' ';
  }
  cmark_iter_free(iter);
  return text;
}

}  // namespace tools
