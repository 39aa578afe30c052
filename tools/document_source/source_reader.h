// The readable source form read into a Document: UTF-8 with LF line ends, header settings at
// the top (#title, #kind, #status, #normal, #highlight), then the document lines with the
// brace notation for emphasis, picks, anchors and escapes. Diagnostics name source lines and
// columns (characters, from 1).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/document_source/document_text.h"

namespace tools {

struct SourceResult {
  std::optional<Document> document;  // empty when error is set
  std::optional<Diagnostic> error;
  std::vector<Diagnostic> warnings;
};

// Reads a source and checks the result against the viewer's limits.
SourceResult ReadSource(std::string_view source);

// A header line: '#', a name of letters, ':'. The reader takes the run of such lines at the
// top as the header and refuses a name it does not know; the writer must keep a first
// document line from looking like one.
bool LooksLikeHeaderLine(std::string_view line);

// Two hexadecimal digits, either case, as a byte; empty for anything else.
std::optional<uint8_t> ParseHexByte(std::string_view text);

}  // namespace tools
