// A document as the viewer holds it: the DocumentText proper (title line and lines, each
// ended by CR) and the three ColourDefaults, and the limits the viewer relies on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/document_source/diagnostics.h"
#include "viewer/document_bytes.h"

namespace tools {

// The document's bytes in the viewer's own words.
using viewer::IsDigit, viewer::IsStyleCode, viewer::IsTitleKind, viewer::kCR, viewer::kMaxLines,
    viewer::kMaxTextBytes, viewer::kPickMarker, viewer::kTab, viewer::kTabColumns;
using viewer::kBoldOff, viewer::kBoldOn, viewer::kItalicOff, viewer::kItalicOn,
    viewer::kUnderlineOff, viewer::kUnderlineOn, viewer::PastDrawnTarget;

inline constexpr int kMaxLineColumns = 80;
inline constexpr int kShownTitleColumns = 79;  // column 80 of the title row stays blank

struct ColourDefaults {
  uint8_t status = 0x1F;
  uint8_t normal = 0x70;
  uint8_t highlight = 0x71;
  bool operator==(const ColourDefaults&) const = default;
};

struct Document {
  std::string text;  // DocumentText proper: code page 437, CR line ends, the final CR included
  ColourDefaults colours;
  bool operator==(const Document&) const = default;
};

// A text's bytes as the rules of viewer/document_bytes.h read them: 0-based offsets.
inline auto BytesOf(std::string_view text) {
  return [text](std::size_t offset) { return static_cast<uint8_t>(text[offset]); };
}

// Maps a byte offset of the text to the place in the input that produced it.
using Locator = std::function<Diagnostic(std::size_t offset)>;

// Places in raw text: lines counted by CRs, columns by bytes. The locator keeps a view of
// text, which must outlive it.
Locator RawTextLocator(std::string_view text);

// How wide a document line shows (TAB 8, style codes and pick targets 0), the offset of its
// first byte past column 80, and whether a TAB counts in it.
struct LineWidth {
  int columns = 0;
  std::optional<std::size_t> past_at;
  bool holds_tab = false;
};
LineWidth MeasureLine(std::string_view line);

// The limits' messages, the same for source and raw input; at_least when only a first part
// of the input was read.
std::string WideLineMessage(int line, const LineWidth& width);
std::string TooLongMessage(std::size_t bytes, bool at_least);
std::string TooManyLinesMessage(std::size_t lines, bool at_least);
std::string MarkerMessage();

struct TextCheck {
  DiagnosticList errors;
  DiagnosticList warnings;
};

// The viewer's limits on raw DocumentText bytes: at most kMaxTextBytes bytes ending with CR,
// lines of at most 80 columns, at most kMaxLines lines, and no copy of the block marker,
// which must stay unique in the program. cut: the text is only the first part of the input.
TextCheck CheckDocumentText(std::string_view text, const Locator& locate, bool cut = false);

// The warnings about a whole text: pick targets the viewer will answer with "Invalid line
// number" or read otherwise than they look, a title wider than the row shows.
void WarnAboutText(std::string_view text, const Locator& locate, DiagnosticList& warnings);

// Position (0-based offset) where line 1 begins: after the title line's CR, or 0.
std::size_t FirstLineOffset(std::string_view text);

// The number of document lines, the title line not counted.
std::size_t CountLines(std::string_view text);

}  // namespace tools
