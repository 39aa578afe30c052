// A Markdown paragraph's inline content as layout pieces (text_layout.h): its characters in
// the notation ({ written {{), each placed in the Markdown and as wide as the page shows it;
// emphasis as styles; soft breaks as spaces; links with their addresses. Used by the Markdown
// converter only.
#pragma once

#include <cmark-gfm.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/document_source/markdown_text.h"
#include "tools/document_source/text_layout.h"

namespace tools {

// Raw HTML left out: how much, and where the first was.
struct LeftOutHtml {
  std::size_t count = 0;
  SourcePlace first;
  std::string first_text;
};

struct InlineContext {
  const MarkdownText& text;
  bool fold = false;
  // The document's headings: GitHub anchor, the notation's anchor name.
  const std::map<std::string, std::string, std::less<>>& anchors;
  DiagnosticList& warnings;
  LeftOutHtml& html;
};

// plain: the text only, without emphasis, breaks or addresses (a heading, a menu entry).
void AppendInlines(cmark_node* parent, InlineContext& context, bool plain,
                   std::vector<LayoutPiece>& out);

// Text characters as pieces: spaces and TABs where a line may break, the rest as text.
void AppendText(std::string_view literal, const PlaceMap& places, bool fold,
                std::vector<LayoutPiece>& out);

// What a node's inlines say as plain text, for anchors, titles and link checks.
std::string PlainText(cmark_node* parent);

// Where the parser says a node begins.
SourcePlace NodePlace(cmark_node* node, const MarkdownText& text);

// The columns a character takes on the page: 1, or its fold's length with fold.
int CharacterWidth(std::string_view character, bool fold);

// The notation for a character of text: { doubled.
std::string_view Escaped(std::string_view character);

}  // namespace tools
