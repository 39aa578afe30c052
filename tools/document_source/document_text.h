// A document as the viewer holds it: the DocumentText proper (title line and lines, each
// ended by CR) and the three ColourDefaults; the limits the viewer relies on, and the
// diagnostics that name a line and column of the input they came from.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

inline constexpr uint8_t kCr = 13;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kPickMarker = 15;
inline constexpr uint8_t kUnderlineOn = 3, kUnderlineOff = 4;
inline constexpr uint8_t kBoldOff = 5, kBoldOn = 6;
inline constexpr uint8_t kItalicOn = 16, kItalicOff = 17;

inline constexpr std::size_t kMaxTextBytes = 29999;  // the byte after the final CR is padding
inline constexpr std::size_t kMaxLines = 6998;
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

// Lines and columns count from 1, in the input the author wrote (the source, or raw text).
struct Diagnostic {
  int line = 0;
  int column = 0;
  std::string message;
};

bool IsStyleCode(uint8_t byte);
inline bool IsDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }
bool IsTitleKind(uint8_t byte);

// Maps a byte offset of the text to the place in the input that produced it.
using Locator = std::function<Diagnostic(std::size_t offset)>;

// Places in raw text: lines counted by CRs, columns by bytes. The locator keeps a view of
// text, which must outlive it.
Locator RawTextLocator(std::string_view text);

struct TextCheck {
  std::optional<Diagnostic> error;
  std::vector<Diagnostic> warnings;
};

// The viewer's limits: at most kMaxTextBytes bytes ending with CR, body lines of at most 80
// columns (TAB 8, style codes and pick targets 0), at most kMaxLines lines, and no copy of the
// block marker, which must stay unique in the program. Warnings: pick targets the viewer will
// answer with "Invalid line number", a title wider than the row shows.
TextCheck CheckDocumentText(std::string_view text, const Locator& locate);

// Position (0-based offset) where line 1 begins: after the title line's CR, or 0.
std::size_t FirstLineOffset(std::string_view text);

// The number of document lines, the title line not counted.
std::size_t CountLines(std::string_view text);

}  // namespace tools
