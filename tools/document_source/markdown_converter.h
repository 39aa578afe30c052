// The walk over cmark-gfm's tree that writes a Markdown document as notation source lines,
// every character placed in the Markdown. What each form becomes:
//   the first level-1 heading  the title line (unless the front matter gives a title)
//   a heading                  {#its GitHub anchor}, its text in bold, then an underline of
//                              ═ (level 1), ─ (level 2) or · (deeper) as long as the text
//   the top-level sections     a menu of picks on the first page (unless the text before
//                              the first section holds a menu of its own)
//   a paragraph                its words filled into the width
//   a list                     hanging indents, ∙ ─ · by depth, or numbers; [ ] and [√] for
//                              task items
//   a list of links to         a menu of picks where it stands, nested lists numbered on
//   headings                   from their parent's picks
//   a block quote              "│ " before each line
//   a code block               as it is, TABs at tab stops, indented by up to 4 columns as
//                              far as its widest line leaves room; never wrapped
//   a table                    box drawing, its columns narrowed and their cells wrapped
//                              where it is too wide; with too many columns, a block a row
//   a thematic break           a rule of ─ across the width
//   **strong**, *emphasis*,    bold, italic, underline (the page shows each in the
//   `code`                     highlight colour; the printer prints them as they are named)
//   a link, an image           its text, then the address in parentheses unless it is the
//                              text or names a heading here; an image its alt text
//   raw HTML                   left out, with one warning
// Used by the Markdown reader only (markdown_source.h).
#pragma once

#include <cmark-gfm.h>

#include <string>
#include <vector>

#include "tools/document_source/markdown_source.h"
#include "tools/document_source/markdown_text.h"
#include "tools/document_source/text_layout.h"

namespace tools {

// A top-level section: what the menu and the size message name.
struct MarkdownSection {
  std::string name;
  SourcePlace place;
};

struct ConvertedMarkdown {
  std::vector<PlacedLine> lines;     // the header, then the document lines
  std::size_t header_lines = 0;      // how many of lines the header is
  std::vector<int> section_of_line;  // each document line's section; -1 before the first
  std::vector<MarkdownSection> sections;
  DiagnosticList warnings;
};

// The front matter's lines for the header (#title... as the notation writes them).
struct FrontMatter {
  std::vector<PlacedLine> header;
  bool has_title = false;
};

ConvertedMarkdown ConvertMarkdown(cmark_node* document, const MarkdownText& text,
                                  const FrontMatter& front_matter, const MarkdownOptions& options);

}  // namespace tools
