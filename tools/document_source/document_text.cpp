// The viewer's limits checked on the DocumentText bytes, shared by the source and raw inputs.
// Offsets are 0-based here; the viewer's positions are these plus one.
#include "tools/document_source/document_text.h"

#include <algorithm>

#include "tools/document_source/image_block.h"

namespace tools {

// Measures document bytes and turns broken limits into errors and doubtful content into warnings.
// The checks work on byte offsets and leave it to a Locator to name the place in the author's
// input, so they serve any input that can supply one. CheckDocumentText runs the checks one after
// another without stopping at the first error, and ends with the warnings. Line counts, widths and
// pick targets start at FirstLineOffset, which leaves the title line out.
Locator RawTextLocator(std::string_view text) {
  std::vector<std::size_t> line_starts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (static_cast<uint8_t>(text[i]) == kCR) line_starts.push_back(i + 1);
  }
  return [line_starts = std::move(line_starts)](std::size_t offset) {
    const auto after = std::upper_bound(line_starts.begin(), line_starts.end(), offset);
    const auto line = static_cast<int>(after - line_starts.begin());
    return Diagnostic{line, static_cast<int>(offset - *(after - 1)) + 1, {}};
  };
}

// Returns 0 when there is no title, which WarnAboutTitle relies on. A title without a CR takes up
// the whole text and leaves no lines.
std::size_t FirstLineOffset(std::string_view text) {
  if (text.empty() || !IsTitleKind(static_cast<uint8_t>(text[0]))) return 0;
  const std::size_t cr = text.find(static_cast<char>(kCR));
  return cr == std::string_view::npos ? text.size() : cr + 1;
}

// Counts CRs, so a last line without one is not included, unlike in the loop of CheckDocumentText.
std::size_t CountLines(std::string_view text) {
  std::size_t lines = 0;
  for (std::size_t i = FirstLineOffset(text); i < text.size(); ++i) {
    if (static_cast<uint8_t>(text[i]) == kCR) ++lines;
  }
  return lines;
}

LineWidth MeasureLine(std::string_view line) {
  LineWidth width;
  for (std::size_t i = 0; i < line.size();) {
    const auto byte = static_cast<uint8_t>(line[i]);
    if (byte == kPickMarker) {
      // The marker and its target take no columns, so the scan jumps past them.
      i = PastDrawnTarget(BytesOf(line), i, line.size());
      continue;
    }
    if (!IsStyleCode(byte)) {
      width.columns += byte == kTab ? kTabColumns : 1;
      width.holds_tab = width.holds_tab || byte == kTab;
      // Keeps the first byte that crosses the limit while columns goes on to the full width. A TAB
      // after 79 columns makes 87, and past_at is that TAB's offset; exactly 80 columns leave it
      // empty.
      if (width.columns > kMaxLineColumns && !width.past_at) width.past_at = i;
    }
    ++i;
  }
  return width;
}

std::string WideLineMessage(int line, const LineWidth& width) {
  // Text laid out with TABs at tab stops (as col writes a manual page) is wider here.
  return "line " + std::to_string(line) + " is " + std::to_string(width.columns) +
         " columns wide, " + std::to_string(width.columns - kMaxLineColumns) +
         " over the 80 a row holds" +
         (width.holds_tab ? " (each TAB takes 8 columns: there are no tab stops)" : "");
}

// The subtraction is unsigned, so bytes must be over the limit: 30010 reads as 11 over.
std::string TooLongMessage(std::size_t bytes, bool at_least) {
  return std::string("the document is ") + (at_least ? "at least " : "") + std::to_string(bytes) +
         " bytes, " + std::to_string(bytes - kMaxTextBytes) + " over the 29999 it may have";
}

std::string TooManyLinesMessage(std::size_t lines, bool at_least) {
  return std::string("the document has ") + (at_least ? "at least " : "") + std::to_string(lines) +
         " lines, " + std::to_string(lines - kMaxLines) + " over the 6998 it may have";
}

std::string MarkerMessage() {
  return "the text holds {/b} (byte 5) and ZZZZZ together, the mark by which the program finds its "
         "document; "
         "put a character between them";
}

namespace {

Diagnostic At(const Locator& locate, std::size_t offset, std::string message) {
  Diagnostic place = locate(offset);
  place.message = std::move(message);
  return place;
}

void WarnAboutTitle(std::string_view text, const Locator& locate, DiagnosticList& warnings) {
  if (FirstLineOffset(text) == 0) return;
  int column = 1;
  // Starts at 1 because the title kind byte is not counted. With plain characters, the warning
  // falls on the 80th one after it.
  for (std::size_t i = 1; i < text.size() && static_cast<uint8_t>(text[i]) != kCR; ++i) {
    column += static_cast<uint8_t>(text[i]) == kTab ? kTabColumns : 1;
    if (column - 1 > kShownTitleColumns) {
      warnings.Add(
          At(locate, i, "the title is wider than 79 columns; the program shows only the first 79"));
      return;
    }
  }
}

// Pick targets whose value (its first five digits, as the viewer reads them) names no line.
void WarnAboutPickTargets(std::string_view text, const Locator& locate, DiagnosticList& warnings) {
  const std::size_t line_count = CountLines(text);
  for (std::size_t i = FirstLineOffset(text); i < text.size(); ++i) {
    if (static_cast<uint8_t>(text[i]) != kPickMarker) continue;
    const std::size_t end = PastDrawnTarget(BytesOf(text), i, text.size());
    unsigned long value = 0;
    // Stopping after five digits matches what the viewer reads and keeps value at 99999 or less.
    for (std::size_t digit = i + 1; digit < end && digit <= i + 5; ++digit) {
      value = value * 10 + static_cast<unsigned long>(text[digit] - '0');
    }
    // A longer target looks like one line and leads to another: 000012 goes to line 1.
    const std::size_t digits = end - i - 1;
    const std::string read_as = digits > 5 ? " (the program reads only the first five digits of " +
                                                 std::string(text.substr(i + 1, digits)) + ")"
                                           : std::string();
    if (digits == 0) {
      warnings.Add(At(locate, i,
                      "a pick marker without a target line; the program answers it with \"Invalid "
                      "line number\""));
    } else if (value == 0 || value > line_count) {
      warnings.Add(At(locate, i,
                      "the pick target " + std::to_string(value) + read_as +
                          " is not a line of the document (it has " + std::to_string(line_count) +
                          "); the program answers it with \"Invalid line number\""));
    } else if (digits > 5) {
      warnings.Add(
          At(locate, i, "the pick target leads to line " + std::to_string(value) + read_as));
    }
    // The loop's own step then lands on end, the first byte after the target. Without digits, i
    // stays where it is.
    i = end - 1;
  }
}

}  // namespace

void WarnAboutText(std::string_view text, const Locator& locate, DiagnosticList& warnings) {
  WarnAboutTitle(text, locate, warnings);
  WarnAboutPickTargets(text, locate, warnings);
}

TextCheck CheckDocumentText(std::string_view text, const Locator& locate, bool cut) {
  TextCheck check;
  if (text.size() > kMaxTextBytes)
    check.errors.Add(At(locate, kMaxTextBytes, TooLongMessage(text.size(), cut)));
  // A text that was cut may stop in the middle of a line, so a missing CR there says nothing about
  // the input.
  if (!cut && !text.empty() && static_cast<uint8_t>(text.back()) != kCR) {
    check.errors.Add(At(locate, text.size() - 1, "the last line has no line end (CR)"));
  }
  // Searching on from at + 1 reports every copy of the marker, each at its own place.
  for (std::size_t at = FindMarker(text, 0); at != std::string_view::npos;
       at = FindMarker(text, at + 1)) {
    check.errors.Add(At(locate, at, MarkerMessage()));
  }
  std::size_t lines = 0;
  std::size_t first_past = 0;  // where line kMaxLines + 1 begins
  for (std::size_t start = FirstLineOffset(text); start < text.size();) {
    // Without a further CR, find gives npos and min turns it into the text's size, so an unended
    // last line is measured too.
    const std::size_t end = std::min(text.find(static_cast<char>(kCR), start), text.size());
    if (++lines == kMaxLines + 1) first_past = start;
    const LineWidth width = MeasureLine(text.substr(start, end - start));
    if (width.past_at) {
      // past_at counts from the line's start, so start is added. At is not used because the
      // message itself needs the line number the locator returns.
      Diagnostic place = locate(start + *width.past_at);
      place.message = WideLineMessage(place.line, width);
      check.errors.Add(std::move(place));
    }
    start = end + 1;
  }
  // Waits until the loop is done, as the message gives the total, while the place is where the
  // first line too many begins.
  if (lines > kMaxLines) check.errors.Add(At(locate, first_past, TooManyLinesMessage(lines, cut)));
  WarnAboutText(text, locate, check.warnings);
  return check;
}

}  // namespace tools
