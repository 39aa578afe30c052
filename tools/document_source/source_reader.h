// The readable source form read into a Document: UTF-8 (a leading BOM allowed) with LF or
// CR LF line ends, header settings at the top (#title, #kind, #status, #normal, #highlight),
// then the document lines with the brace notation for emphasis, picks, anchors and escapes.
// Every error is found in one reading; diagnostics name source lines and columns
// (characters, from 1).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/document_source/document_text.h"
#include "tools/document_source/source_line.h"

namespace tools {

// The most of a source the tools read: no document of 29999 bytes needs a source anywhere
// near this long, and a read that stops here keeps memory small whatever the input.
inline constexpr std::size_t kMaxSourceBytes = std::size_t{1} << 20;

struct SourceOptions {
  bool fold = false;  // a character without a code page 437 form takes its fold (character_fold.h)
  bool cut =
      false;  // the source is only the first part of the input: its last line may be cut short
  // For a document too large: what the author could cut, said after the size, from the bytes
  // each line made (the title line not among them).
  std::function<std::string(std::span<const std::size_t> line_bytes)> size_advice = nullptr;
};

struct SourceResult {
  std::optional<Document> document;  // empty when there are errors
  DiagnosticList errors;
  DiagnosticList warnings;
};

// Reads a source and checks the result against the viewer's limits. Memory stays bounded by
// the source's size: past the document's limit the lines are checked but no longer kept.
SourceResult ReadSource(std::string_view source, const SourceOptions& options = {});

// A source line that a tool made from the author's input (Markdown, reflowed text), with the
// place in that input of each of its characters and then of its end.
struct PlacedLine {
  std::string text;
  PlaceMap places;
};

// Reads such lines as ReadSource reads a source's lines (the header at the top included);
// every diagnostic names the places the lines give.
SourceResult ReadPlacedSource(std::span<const PlacedLine> lines, const SourceOptions& options = {});

// The source as a copy stores it: no leading BOM, LF line ends; it reads as the same document.
std::string NormalisedSource(std::string_view source);

// A header line: '#', a name of letters, ':'. The reader takes the run of such lines at the
// top as the header and refuses a name it does not know; the writer must keep a first
// document line from looking like one.
bool LooksLikeHeaderLine(std::string_view line);

// The brace form of each style code ({b} for kBoldOn...), which the reader reads and the
// writer writes.
struct StyleNotation {
  uint8_t byte;
  std::string_view inside;  // what stands between the braces
};
inline constexpr std::array<StyleNotation, 6> kStyleNotations = {{{kBoldOn, "b"},
                                                                  {kBoldOff, "/b"},
                                                                  {kUnderlineOn, "u"},
                                                                  {kUnderlineOff, "/u"},
                                                                  {kItalicOn, "i"},
                                                                  {kItalicOff, "/i"}}};

// The header settings of the three colour defaults, by name.
struct ColourSetting {
  std::string_view name;  // "status" for #status
  uint8_t ColourDefaults::*field;
};
inline constexpr std::array<ColourSetting, 3> kColourSettings = {
    {{"status", &ColourDefaults::status},
     {"normal", &ColourDefaults::normal},
     {"highlight", &ColourDefaults::highlight}}};

// Two hexadecimal digits, either case, as a byte; empty for anything else.
std::optional<uint8_t> ParseHexByte(std::string_view text);

}  // namespace tools
