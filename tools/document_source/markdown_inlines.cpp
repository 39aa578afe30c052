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

std::string_view TypeName(cmark_node* node) { return cmark_node_get_type_string(node); }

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
  AppendText(literal, PlaceMap(CharacterCount(literal), place), fold, out);
}

void AppendLink(cmark_node* link, InlineContext& context, bool plain,
                std::vector<LayoutPiece>& out) {
  AppendInlines(link, context, plain, out);
  const std::string_view url = Url(link);
  const SourcePlace place = NodePlace(link, context.text);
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
  out.push_back({LayoutPiece::Kind::kSpace, " ", place, 1});
  AppendAt("(" + std::string(url) + ")", place, context.fold, out);
}

}  // namespace

SourcePlace NodePlace(cmark_node* node, const MarkdownText& text) {
  return text.PlaceAt(
      text.OffsetOf(cmark_node_get_start_line(node), cmark_node_get_start_column(node)));
}

int CharacterWidth(std::string_view character, bool fold) {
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
      out.push_back({LayoutPiece::Kind::kText, std::string(Escaped(character)), place,
                     CharacterWidth(character, fold)});
    }
  }
}

void AppendInlines(cmark_node* parent, InlineContext& context, bool plain,
                   std::vector<LayoutPiece>& out) {
  for (cmark_node* node = cmark_node_first_child(parent); node != nullptr;
       node = cmark_node_next(node)) {
    const SourcePlace place = NodePlace(node, context.text);
    const SourcePlace last = out.empty() ? place : out.back().place;
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_TEXT:
        AppendText(Literal(node), LiteralPlaces(node, context.text), context.fold, out);
        break;
      case CMARK_NODE_CODE:
        if (!plain) Style(out, LayoutPiece::Kind::kStyleOn, "u", place);
        AppendText(Literal(node), LiteralPlaces(node, context.text), context.fold, out);
        if (!plain) Style(out, LayoutPiece::Kind::kStyleOff, "u", out.back().place);
        break;
      case CMARK_NODE_SOFTBREAK:
        out.push_back({LayoutPiece::Kind::kSpace, " ", last, 1});
        break;
      case CMARK_NODE_LINEBREAK:
        out.push_back(
            {plain ? LayoutPiece::Kind::kSpace : LayoutPiece::Kind::kBreak, " ", last, 1});
        break;
      case CMARK_NODE_EMPH:
      case CMARK_NODE_STRONG: {
        const char* style = cmark_node_get_type(node) == CMARK_NODE_EMPH ? "i" : "b";
        if (!plain) Style(out, LayoutPiece::Kind::kStyleOn, style, place);
        AppendInlines(node, context, plain, out);
        if (!plain) Style(out, LayoutPiece::Kind::kStyleOff, style, out.back().place);
        break;
      }
      case CMARK_NODE_LINK:
        AppendLink(node, context, plain, out);
        break;
      case CMARK_NODE_HTML_INLINE:
        if (context.html.count++ == 0) {
          context.html.first = place;
          context.html.first_text = Literal(node);
        }
        break;
      default:
        // Struck-through text keeps its marks, which a reader of plain text understands.
        if (TypeName(node) == "strikethrough") AppendAt("~~", place, context.fold, out);
        AppendInlines(node, context, plain, out);  // an image's alt text, and the rest
        if (TypeName(node) == "strikethrough") AppendAt("~~", out.back().place, context.fold, out);
        break;
    }
  }
}

std::string PlainText(cmark_node* parent) {
  std::string text;
  for (cmark_node* node = cmark_node_first_child(parent); node != nullptr;
       node = cmark_node_next(node)) {
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_TEXT:
      case CMARK_NODE_CODE:
        text += Literal(node);
        break;
      case CMARK_NODE_SOFTBREAK:
      case CMARK_NODE_LINEBREAK:
        text += ' ';
        break;
      case CMARK_NODE_HTML_INLINE:
        break;
      default:
        text += PlainText(node);
        break;
    }
  }
  return text;
}

}  // namespace tools
