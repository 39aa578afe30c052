// The Markdown reader: the source checked and placed (markdown_text.h), its front matter
// taken as settings, the rest parsed by cmark-gfm with GitHub's extensions and converted to
// placed notation lines (markdown_converter.h), which the notation's reader then reads.
#include "tools/document_source/markdown_source.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <array>
#include <memory>

#include "tools/document_source/markdown_converter.h"
#include "tools/document_source/markdown_text.h"

namespace tools {

namespace {

// Runs the stages of reading Markdown, with ReadMarkdown calling them in a fixed order.
// ReadFrontMatter must come before Parse, because it blanks the front matter in the parser's copy
// of the text, while the MarkdownText stays whole and resolves the line and column of every node.
// Errors do not stop the stages; they are gathered and withhold the document at the end.
// LargestSections is called back by the notation's reader, through the options, to word its advice
// on size.
constexpr std::array<std::string_view, 5> kSettings = {"title", "kind", "status", "normal",
                                                       "highlight"};
// The extensions of GitHub's Markdown that a document can show.
constexpr std::array<const char*, 4> kExtensions = {"table", "strikethrough", "autolink",
                                                    "tasklist"};
// The most parts that the advice on size names.
constexpr std::size_t kSectionsNamed = 3;

// Trailing spaces and TABs are ignored, but leading ones are not: "---" followed by a space is a
// fence, while an indented one or "----" is not.
bool IsFence(std::string_view line, std::string_view fence) {
  while (line.ends_with(' ') || line.ends_with('\t')) line.remove_suffix(1);
  return line == fence;
}

bool IsKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// A front matter between "---" lines at the top, as static site generators read it: its
// title, kind and colours become the header's settings; its other keys are named in a
// warning. The parser is given its lines as blank ones, so that the lines keep their numbers.
FrontMatter ReadFrontMatter(const MarkdownText& text, std::string& parser_input,
                            DiagnosticList& warnings) {
  FrontMatter front_matter;
  // Without a fence on the very first line there is no front matter, and parser_input stays as it
  // was.
  if (text.LineCount() < 2 || !IsFence(text.Line(1), "---")) return front_matter;
  int end = 2;
  while (end <= text.LineCount() && !IsFence(text.Line(end), "---") &&
         !IsFence(text.Line(end), "..."))
    ++end;
  // The fence was never closed, so the first line is ordinary Markdown, such as a thematic break,
  // and nothing is taken from the text.
  if (end > text.LineCount()) return front_matter;
  for (int number = 2; number < end; ++number) {
    const std::string_view line = text.Line(number);
    std::size_t key_end = 0;
    while (key_end < line.size() && IsKeyCharacter(line[key_end])) ++key_end;
    // Lines that do not begin with a key and a colon, such as blank lines, comments and indented
    // values, are passed over without a warning.
    if (key_end == 0 || key_end >= line.size() || line[key_end] != ':') continue;
    const std::string_view key = line.substr(0, key_end);
    const SourcePlace key_place = text.PlaceAt(text.OffsetOf(number, 1));
    // The warning below spells out the names in kSettings, so a change to one needs a change to
    // the other.
    if (std::find(kSettings.begin(), kSettings.end(), key) == kSettings.end()) {
      warnings.Add(DiagnosticAt(key_place, "'" + std::string(key) +
                                               "' in the front matter is not a setting of a "
                                               "document (title, kind, status, normal, "
                                               "highlight) and is left out"));
      continue;
    }
    std::size_t value_at = key_end + 1;
    while (value_at < line.size() && line[value_at] == ' ') ++value_at;
    std::string_view value = line.substr(value_at);
    while (value.ends_with(' ')) value.remove_suffix(1);
    // Columns count from 1 and value_at from 0. In "title: Guide" the colon is at index 5 and the
    // value at index 7, so its column is 8.
    const std::size_t offset = text.OffsetOf(number, static_cast<int>(value_at) + 1);
    const PlaceMap value_places = text.Align(value, offset, offset + value.size());
    // The 3 stands for the number sign, the colon and the space around the key: "#title: " takes 5
    // + 3 places, all at the key. Keys are ASCII, so their bytes are their characters.
    PlacedLine setting{"#" + std::string(key) + ": " + std::string(value),
                       PlaceMap(key.size() + 3, key_place)};
    setting.places.insert(setting.places.end(), value_places.begin(), value_places.end());
    // One place more than the line has characters, for the end of the line.
    setting.places.push_back(text.EndOfLine(number));
    front_matter.header.push_back(std::move(setting));
    front_matter.has_title = front_matter.has_title || key == "title";
  }
  const std::size_t after = text.OffsetOf(end, 1) + text.Line(end).size();
  parser_input = std::string(static_cast<std::size_t>(end - 1), '\n') + parser_input.substr(after);
  return front_matter;
}

// Owns the parser and the tree it made. Members are destroyed in reverse order, so the tree is
// freed before the parser.
struct ParsedDocument {
  std::unique_ptr<cmark_parser, decltype(&cmark_parser_free)> parser{nullptr, cmark_parser_free};
  std::unique_ptr<cmark_node, decltype(&cmark_node_free)> document{nullptr, cmark_node_free};
};

// The extensions must be registered before they can be found by name, and attached before any
// input is fed. A name that is not found is passed over, and its syntax is then read as plain
// CommonMark.
ParsedDocument Parse(std::string_view input) {
  cmark_gfm_core_extensions_ensure_registered();
  ParsedDocument parsed;
  parsed.parser.reset(cmark_parser_new(CMARK_OPT_DEFAULT));
  for (const char* name : kExtensions) {
    if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
      cmark_parser_attach_syntax_extension(parsed.parser.get(), extension);
  }
  cmark_parser_feed(parsed.parser.get(), input.data(), input.size());
  parsed.document.reset(cmark_parser_finish(parsed.parser.get()));
  return parsed;
}

// What to cut from a document too large: its largest top-level sections.
std::string LargestSections(const ConvertedMarkdown& converted,
                            std::span<const std::size_t> line_bytes) {
  // Slots are shifted by one, because section_of_line holds -1 for text before the first section:
  // that text adds to slot 0, and section 0 to slot 1.
  std::vector<std::size_t> bytes(converted.sections.size() + 1, 0);  // [0]: before the first
  for (std::size_t line = 0; line < line_bytes.size() && line < converted.section_of_line.size();
       ++line)
    bytes[static_cast<std::size_t>(converted.section_of_line[line]) + 1] += line_bytes[line];
  std::vector<std::size_t> order(bytes.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts slot numbers rather than sizes, so the names can still be looked up; parts of equal size
  // stay in document order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return bytes[a] > bytes[b]; });
  std::string advice;
  // Sizes are in descending order, so the first empty part ends the list. With sizes 100, 5000 and
  // 0, slot 1 is named first, then slot 0, and slot 2 not at all.
  for (std::size_t n = 0; n < order.size() && n < kSectionsNamed && bytes[order[n]] > 0; ++n) {
    const std::size_t i = order[n];
    advice += n == 0 ? "; the largest parts: " : ", ";
    advice += i == 0 ? std::string("the text before the first section")
                     : "\"" + converted.sections[i - 1].name + "\" (line " +
                           std::to_string(converted.sections[i - 1].place.line) + ")";
    advice += " " + std::to_string(bytes[i]) + " bytes";
  }
  return advice;
}

}  // namespace

SourceResult ReadMarkdown(std::string_view source, const MarkdownOptions& options) {
  DiagnosticList errors, warnings;
  const MarkdownText text(source, errors);
  std::string parser_input = text.Text();
  const FrontMatter front_matter = ReadFrontMatter(text, parser_input, warnings);
  const ParsedDocument parsed = Parse(parser_input);
  const ConvertedMarkdown converted =
      ConvertMarkdown(parsed.document.get(), text, front_matter, options);
  SourceOptions reading{.fold = options.fold, .cut = options.cut};
  // The callback holds converted by reference, so converted has to live until ReadPlacedSource
  // returns.
  reading.size_advice = [&](std::span<const std::size_t> line_bytes) {
    return LargestSections(converted, line_bytes);
  };
  SourceResult result = ReadPlacedSource(converted.lines, reading);
  result.errors.Merge(errors);
  result.warnings.Merge(warnings);
  result.warnings.Merge(converted.warnings);
  // The errors found while checking the source were merged after the notation's reader had run, so
  // a document it made in spite of them is dropped here.
  if (!result.errors.Empty()) result.document.reset();
  return result;
}

}  // namespace tools
