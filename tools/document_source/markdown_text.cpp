// Line starts are kept once; a character column is counted from its line's start, as the
// places of one node lie on one line or a few.
#include "tools/document_source/markdown_text.h"

#include <algorithm>
#include <cstdio>

#include "platform/utf8.h"

namespace tools {

namespace {

// Turns a Markdown source into checked text and maps positions in it back to line and character
// column. The constructor copies the source into text_ with one '?' for each refused byte, so
// offsets match the source's after any byte order mark, and notes where each line begins. Line and
// OffsetOf go from line numbers to bytes, PlaceAt goes from bytes to places, and Align walks a
// stretch of the text beside what the parser made of it. PlaceAt fills a cache although it is
// const, so threads sharing one object need a lock of their own.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The furthest an escape or an entity reaches in the source for one character.
constexpr std::size_t kLongestEntity = 32;

// Bytes that do not decode count as one, so that a walk adding this length moves on at every step.
std::size_t LengthAt(std::string_view text, std::size_t at) {
  const auto decoded = platform::DecodeUtf8(text, at, platform::Utf8Check::kStrict);
  return decoded ? decoded->length : 1;
}

std::string CodeOf(unsigned value, const char* format) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

MarkdownText::MarkdownText(std::string_view source, DiagnosticList& errors) {
  if (source.starts_with(kByteOrderMark)) source.remove_prefix(kByteOrderMark.size());
  text_.reserve(source.size());
  line_starts_.push_back(0);
  int line = 1, column = 1;
  for (std::size_t at = 0; at < source.size();) {
    const auto decoded = platform::DecodeUtf8(source, at, platform::Utf8Check::kStrict);
    const SourcePlace place{line, column};
    ++column;
    if (!decoded) {
      errors.Add(DiagnosticAt(place, "the source is not valid UTF-8 here (byte " +
                                         CodeOf(static_cast<uint8_t>(source[at]), "%02X") +
                                         "); save it as UTF-8"));
      text_ += '?';
      ++at;
      continue;
    }
    const char32_t code = decoded->code;
    // The CR of a CR LF passes as part of the line end and stays in text_; Line takes it off
    // later.
    const bool line_end = code == '\n' || (code == '\r' && source.substr(at + 1, 1) == "\n");
    if (!line_end && code == '\r') {
      errors.Add(DiagnosticAt(place, "a CR that does not end a line; lines end with LF or CR LF"));
      text_ += '?';
    } else if (!line_end && code != '\t' && (code < 0x20 || code == 0x7F)) {
      errors.Add(DiagnosticAt(place, "a control character (" +
                                         CodeOf(static_cast<unsigned>(code), "U+%04X") +
                                         ") in the source, which Markdown cannot show"));
      text_ += '?';
    } else {
      text_.append(source, at, decoded->length);
    }
    at += decoded->length;
    if (code == '\n') {
      // Taken after the LF was appended: "ab\ncd" gives the starts 0 and 3, and a source ending in
      // LF has an empty last line.
      line_starts_.push_back(text_.size());
      ++line, column = 1;
    }
  }
}

std::string_view MarkdownText::Line(int line) const {
  if (line < 1 || line > LineCount()) return {};
  const std::size_t start = line_starts_[static_cast<std::size_t>(line - 1)];
  std::size_t end =
      line < LineCount() ? line_starts_[static_cast<std::size_t>(line)] - 1 : text_.size();
  if (end > start && text_[end - 1] == '\r' && end < text_.size()) --end;
  return std::string_view(text_).substr(start, end - start);
}

// A column past the line's end gives the offset of its line end: column 9 of "abc" is start + 3.
std::size_t MarkdownText::OffsetOf(int line, int byte_column) const {
  if (line < 1) return 0;
  if (line > LineCount()) return text_.size();
  const std::size_t start = line_starts_[static_cast<std::size_t>(line - 1)];
  const std::size_t length = Line(line).size();
  return start + std::min(static_cast<std::size_t>(std::max(byte_column, 1) - 1), length);
}

SourcePlace MarkdownText::PlaceAt(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  const auto after = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  const int line = static_cast<int>(after - line_starts_.begin());
  const std::size_t start = *(after - 1);
  if (columns_line_ != line) {
    const std::size_t end = after == line_starts_.end() ? text_.size() : *after;
    // The extra slot serves an offset at the very end of the text. For "éx" the entries are 1, 1,
    // 2 and 3, as both bytes of é share a column.
    columns_.assign(end - start + 1, 0);
    int column = 1;
    for (std::size_t at = start; at < end;) {
      const std::size_t length = LengthAt(text_, at);
      for (std::size_t i = 0; i < length && at + i < end; ++i) columns_[at + i - start] = column;
      at += length, ++column;
    }
    columns_[end - start] = column;
    columns_line_ = line;
  }
  return {line, columns_[offset - start]};
}

SourcePlace MarkdownText::EndOfLine(int line) const {
  const std::size_t start = OffsetOf(line, 1);
  return PlaceAt(start + Line(line).size());
}

// Gives one place for each character of literal, in order. Source "a\*b" with literal "a*b" gives
// columns 1, 3 and 4: an escaped character is placed after its backslash.
PlaceMap MarkdownText::Align(std::string_view literal, std::size_t from, std::size_t to) const {
  to = std::min(to, text_.size());
  // Clamped after to, so that from <= to and the unsigned to - at below cannot wrap.
  from = std::min(from, to);
  PlaceMap places;
  SourcePlace here = PlaceAt(from);
  std::size_t at = from;
  // Columns are counted on as the walk goes, without going back to the line's start.
  const auto advance_to = [&](std::size_t target) {
    while (at < target) {
      if (text_[at] == '\n') {
        ++here.line, here.column = 1, ++at;
      } else {
        ++here.column, at += LengthAt(text_, at);
      }
    }
  };
  for (std::size_t j = 0; j < literal.size();) {
    const std::size_t length = LengthAt(literal, j);
    const std::string_view character = literal.substr(j, length);
    const std::string_view ahead = std::string_view(text_).substr(at, to - at);
    if (ahead.starts_with(character)) {
      places.push_back(here);
      advance_to(at + length);
    } else if (ahead.size() > 1 && ahead[0] == '\\' && ahead.substr(1).starts_with(character)) {
      advance_to(at + 1);
      places.push_back(here);
      advance_to(at + length);
    } else if (const std::size_t semicolon = ahead.substr(0, kLongestEntity).find(';');
               ahead.starts_with('&') && semicolon != std::string_view::npos) {
      // The character takes the place of the '&', and the walk resumes after the ';': in "&lt;b"
      // the '<' is at column 1 and the b at 5.
      places.push_back(here);
      advance_to(at + semicolon + 1);
    } else if (const std::size_t found = ahead.substr(0, kLongestEntity).find(character);
               found != std::string_view::npos) {
      // Source bytes that literal lacks are skipped, but only within kLongestEntity bytes, so that
      // one odd character cannot pull the walk far ahead.
      advance_to(at + found);
      places.push_back(here);
      advance_to(at + length);
    } else {
      // Nothing is consumed, so the next character is tried from the same spot.
      places.push_back(here);
    }
    j += length;
  }
  return places;
}

}  // namespace tools
