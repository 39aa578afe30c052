// Markdown read into a document: CommonMark with GitHub's tables, task lists, strikethrough
// and autolinks, parsed by cmark-gfm, the parser GitHub itself renders Markdown with, so that
// a README reads here as its author sees it there. cmark-gfm gives every node its place in
// the source and decodes entities itself; md4c, which has tables too, leaves both to its
// caller. The document is made as the notation would make it: the converter writes source
// lines in the notation, each character placed in the Markdown (markdown_converter.h), and
// the notation's reader reads them, so that its checks, its messages, its limits and the
// source a copy stores are those of every other source.
#pragma once

#include <string_view>

#include "tools/document_source/source_reader.h"

namespace tools {

struct MarkdownOptions {
  int width = kMaxLineColumns;  // paragraphs, headings and tables are laid out in this
  bool fold = false;
  bool cut = false;  // the source is only the first part of the input
};

SourceResult ReadMarkdown(std::string_view source, const MarkdownOptions& options);

}  // namespace tools
