// How an author's source is read: the notation as it stands, the notation with pasted text
// reflowed (--wrap) or its TABs set to tab stops (--expand-tabs), or Markdown. A copy stores
// the form beside its source as a line of words ("markdown width=72"), so that --extract can
// read the source again the same way and give it back only when it still makes the document.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/document_source/source_reader.h"

namespace tools {

enum class SourceKind { kNotation, kMarkdown };

struct SourceForm {
  SourceKind kind = SourceKind::kNotation;
  bool wrap = false;         // notation: paragraphs reflowed (plain_reflow.h)
  bool expand_tabs = false;  // notation: TABs to tab stops
  int width = kMaxLineColumns;
  // Colours given on the command line over a Markdown source's own (a notation source gets
  // them written into its header instead).
  std::optional<uint8_t> status, normal, highlight;
  bool operator==(const SourceForm&) const = default;
};

inline constexpr int kLeastWidth = 20;

SourceResult ReadAuthorSource(std::string_view source, const SourceForm& form,
                              const SourceOptions& options = {});

// The form as the stored source's words; empty for the notation read as it stands, which a
// copy stores without any.
std::string FormWords(const SourceForm& form);
// Empty for words this tool does not know (a newer tool's copy): such a source is not read.
std::optional<SourceForm> ParseFormWords(std::string_view words);

// A name that says Markdown: .md or .markdown, in any case.
bool IsMarkdownName(std::string_view path);

}  // namespace tools
