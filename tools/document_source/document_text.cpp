// The viewer's limits checked on the DocumentText bytes, shared by the source and raw inputs.
// Offsets are 0-based here; the viewer's positions are these plus one.
#include "tools/document_source/document_text.h"

#include <algorithm>

#include "tools/document_source/image_block.h"

namespace tools {

bool IsStyleCode(uint8_t byte) {
  return byte == kUnderlineOn || byte == kUnderlineOff || byte == kBoldOff || byte == kBoldOn ||
         byte == kItalicOn || byte == kItalicOff;
}

bool IsTitleKind(uint8_t byte) { return byte == '#' || byte == 'p' || byte == 'f'; }

Locator RawTextLocator(std::string_view text) {
  std::vector<std::size_t> line_starts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (static_cast<uint8_t>(text[i]) == kCr) line_starts.push_back(i + 1);
  }
  return [line_starts = std::move(line_starts)](std::size_t offset) {
    const auto after = std::upper_bound(line_starts.begin(), line_starts.end(), offset);
    const auto line = static_cast<int>(after - line_starts.begin());
    return Diagnostic{line, static_cast<int>(offset - *(after - 1)) + 1, {}};
  };
}

std::size_t FirstLineOffset(std::string_view text) {
  if (text.empty() || !IsTitleKind(static_cast<uint8_t>(text[0]))) return 0;
  const std::size_t cr = text.find(static_cast<char>(kCr));
  return cr == std::string_view::npos ? text.size() : cr + 1;
}

std::size_t CountLines(std::string_view text) {
  std::size_t lines = 0;
  for (std::size_t i = FirstLineOffset(text); i < text.size(); ++i) {
    if (static_cast<uint8_t>(text[i]) == kCr) ++lines;
  }
  return lines;
}

namespace {

Diagnostic At(const Locator& locate, std::size_t offset, std::string message) {
  Diagnostic place = locate(offset);
  place.message = std::move(message);
  return place;
}

std::optional<Diagnostic> CheckTitle(std::string_view text, const Locator& locate) {
  if (FirstLineOffset(text) == 0) return std::nullopt;
  int column = 1;
  for (std::size_t i = 1; i < text.size() && static_cast<uint8_t>(text[i]) != kCr; ++i) {
    column += static_cast<uint8_t>(text[i]) == kTab ? 8 : 1;
    if (column - 1 > kShownTitleColumns) {
      return At(locate, i, "the title is wider than 79 columns; the viewer shows only the first 79");
    }
  }
  return std::nullopt;
}

// Pick targets whose value (its first five digits, as the viewer reads them) names no line.
void CheckPickTargets(std::string_view text, std::size_t line_count, const Locator& locate,
                      std::vector<Diagnostic>& warnings) {
  for (std::size_t i = FirstLineOffset(text); i < text.size(); ++i) {
    if (static_cast<uint8_t>(text[i]) != kPickMarker) continue;
    std::size_t end = i + 1;
    unsigned long value = 0;
    while (end < text.size() && IsDigit(static_cast<uint8_t>(text[end]))) {
      if (end - i <= 5) value = value * 10 + static_cast<unsigned long>(text[end] - '0');
      ++end;
    }
    // A longer target looks like one line and leads to another: 000012 goes to line 1.
    const std::size_t digits = end - i - 1;
    const std::string read_as = digits > 5 ? " (the viewer reads only the first five digits of " +
                                                 std::string(text.substr(i + 1, digits)) + ")"
                                           : std::string();
    if (digits == 0) {
      warnings.push_back(At(locate, i, "a pick marker without a target line; the viewer answers it with \"Invalid line number\""));
    } else if (value == 0 || value > line_count) {
      warnings.push_back(At(locate, i, "the pick target " + std::to_string(value) + read_as + " is not a line of the document (it has " +
                                           std::to_string(line_count) + "); the viewer answers it with \"Invalid line number\""));
    } else if (digits > 5) {
      warnings.push_back(At(locate, i, "the pick target leads to line " + std::to_string(value) + read_as));
    }
    i = end - 1;
  }
}

}  // namespace

TextCheck CheckDocumentText(std::string_view text, const Locator& locate) {
  TextCheck check;
  if (text.size() > kMaxTextBytes) {
    check.error = At(locate, kMaxTextBytes,
                     "the document is longer than 29999 bytes (the block holds 30000, the last one after the final line end)");
    return check;
  }
  if (!text.empty() && static_cast<uint8_t>(text.back()) != kCr) {
    check.error = At(locate, text.size() - 1, "the text must end with a line end (CR)");
    return check;
  }
  if (const std::size_t at = FindMarker(text, 0); at != std::string_view::npos) {
    check.error = At(locate, at, "the text holds the block's marker (byte 5 and \"ZZZZZ\"), which must be unique in the program");
    return check;
  }
  const std::size_t first = FirstLineOffset(text);
  std::size_t lines = 0;
  int column = 0;  // columns taken on the current line
  for (std::size_t i = first; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (byte == kCr) {
      ++lines;
      column = 0;
      if (lines == kMaxLines && i + 1 < text.size()) {
        check.error = At(locate, i + 1, "more than 6998 lines; the viewer indexes at most 6998");
        return check;
      }
      continue;
    }
    if (byte == kPickMarker) {
      while (i + 1 < text.size() && IsDigit(static_cast<uint8_t>(text[i + 1]))) ++i;
      continue;
    }
    if (IsStyleCode(byte)) continue;
    column += byte == kTab ? 8 : 1;
    if (column > kMaxLineColumns) {
      check.error = At(locate, i, "the line is wider than 80 columns (a TAB counts 8)");
      return check;
    }
  }
  if (auto wide_title = CheckTitle(text, locate)) check.warnings.push_back(*wide_title);
  CheckPickTargets(text, lines, locate, check.warnings);
  return check;
}

}  // namespace tools
