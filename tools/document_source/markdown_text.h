// The Markdown source as the converter reads it: checked as the notation's reader checks a
// source's characters, and with the place of every byte, so that what the parser reports by
// line and byte column, and the text it makes of the source, can be named by line and
// character column as every other message is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/document_source/source_line.h"

namespace tools {

class MarkdownText {
 public:
  // Invalid UTF-8, a control character (a TAB and the line ends aside) and a CR that ends no
  // line are each an error in errors, and a '?' in the text the parser reads, so that the
  // rest is still read and placed. A leading byte order mark is left out.
  MarkdownText(std::string_view source, DiagnosticList& errors);

  const std::string& Text() const { return text_; }
  int LineCount() const { return static_cast<int>(line_starts_.size()); }
  std::string_view Line(int line) const;  // from 1, without its line end

  // The offset of the parser's line (from 1) and byte column (from 1), kept inside the text.
  std::size_t OffsetOf(int line, int byte_column) const;
  SourcePlace PlaceAt(std::size_t offset) const;
  SourcePlace EndOfLine(int line) const;

  // The places of the characters of literal, which the parser made from the source bytes
  // [from, to): the same characters, or a backslash escape or an entity standing for one.
  // Where the two cannot be matched, a character takes the place reached so far.
  PlaceMap Align(std::string_view literal, std::size_t from, std::size_t to) const;

 private:
  std::string text_;
  std::vector<std::size_t> line_starts_;
  // The character column of each byte of the line last asked about, so that a long line
  // with many nodes on it is counted through once, not once for each node.
  mutable int columns_line_ = 0;
  mutable std::vector<int> columns_;
};

}  // namespace tools
