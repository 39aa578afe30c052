// Source to DocumentText. Each source line is read into pieces (bytes with the source place of
// each, or a pick target naming an anchor); anchors are known only once every line is read,
// so the text is assembled in a second step, which also keeps a pick target from running
// into a digit after it.
#include "tools/document_source/source_reader.h"

#include <array>
#include <map>
#include <string>

#include "tools/document_source/code_page_437.h"

namespace tools {

namespace {

constexpr std::array<std::string_view, 5> kHeaderNames = {"title", "kind", "status", "normal", "highlight"};

struct Piece {
  std::string bytes;
  std::vector<Diagnostic> places;  // one per byte
  std::vector<bool> in_target;     // one per byte: a pick marker or a digit of its target
  std::string anchor;              // set: a pick target naming this anchor; bytes empty
  Diagnostic anchor_place;
};

struct SourceLine {
  std::string_view text;
  int number;
};

struct Failure {
  Diagnostic diagnostic;
};

Diagnostic Place(int line, int column, std::string message = {}) { return Diagnostic{line, column, std::move(message)}; }

[[noreturn]] void Fail(int line, int column, std::string message) { throw Failure{Place(line, column, std::move(message))}; }

std::string Hex2(unsigned value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[(value >> 4) & 15], kDigits[value & 15]};
}


bool IsAnchorChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

bool IsAnchorName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!IsAnchorChar(c)) return false;
  }
  return true;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(static_cast<uint8_t>(c))) return false;
  }
  return true;
}

// Walks one source line character by character, keeping the column.
class LineCursor {
 public:
  explicit LineCursor(SourceLine line) : line_(line) {}
  bool AtEnd() const { return offset_ >= line_.text.size(); }
  int Column() const { return column_; }
  int Line() const { return line_.number; }
  std::string_view Rest() const { return line_.text.substr(offset_); }
  char32_t Peek() const {
    const auto decoded = DecodeUtf8(line_.text, offset_);
    if (!decoded) Fail(line_.number, column_, "the source is not valid UTF-8 here");
    return decoded->code;
  }
  char32_t Take() {
    const auto decoded = DecodeUtf8(line_.text, offset_);
    if (!decoded) Fail(line_.number, column_, "the source is not valid UTF-8 here");
    offset_ += decoded->length;
    ++column_;
    return decoded->code;
  }
  // Takes an ASCII run up to and including '}' on this line; returns what lay between.
  std::string_view TakeBrace(int brace_column) {
    const std::size_t close = line_.text.find('}', offset_);
    if (close == std::string_view::npos) Fail(line_.number, brace_column, "a '{' without its '}' on the same line (write {{ for a brace)");
    const std::string_view inside = line_.text.substr(offset_, close - offset_);
    for (char c : inside) {
      if (static_cast<uint8_t>(c) >= 0x80) Fail(line_.number, brace_column, "unknown brace form {" + std::string(inside) + "} (write {{ for a brace)");
    }
    column_ += static_cast<int>(inside.size()) + 1;
    offset_ = close + 1;
    return inside;
  }

 private:
  SourceLine line_;
  std::size_t offset_ = 0;
  int column_ = 1;
};

// The byte of an escape {xNN}: a control byte, never CR (lines end with the line's end).
uint8_t EscapeByte(std::string_view inside, int line, int column) {
  const auto value = ParseHexByte(inside.substr(1));
  if (!value || (*value >= 0x20 && *value != 0x7F)) {
    Fail(line, column, "{" + std::string(inside) + "}: an escape names a control byte, {x00} to {x1F} or {x7F}");
  }
  if (*value == kCr) Fail(line, column, "{x0D} would end the line inside it; start a new line instead");
  return static_cast<uint8_t>(*value);
}

// A character of the text: TAB stays TAB; other control characters need an escape.
uint8_t CharacterByte(char32_t code, int line, int column, bool in_title) {
  if (code == '\t') return kTab;
  if (code < 0x20 || code == 0x7F) {
    Fail(line, column, "a control character (U+" + Hex2(code >> 8) + Hex2(code) + ") in the source; write it as {x" + Hex2(code) + "}");
  }
  const auto byte = UnicodeToCp437(code);
  if (!byte) {
    std::string shown;
    AppendUtf8(shown, code);
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
    Fail(line, column, "'" + shown + "' (" + hex + ") has no code page 437 form");
  }
  // The glyphs of the bytes that the viewer reads as line end, tab, emphasis or pick marker
  // would not show as themselves in the document lines.
  const bool meaningful = *byte == kCr || *byte == kTab || *byte == kPickMarker || IsStyleCode(*byte);
  if (*byte == kCr || (meaningful && !in_title)) {
    std::string shown;
    AppendUtf8(shown, code);
    Fail(line, column, "'" + shown + "' is code page 437 byte " + std::to_string(*byte) +
                           ", which the viewer reads as a control code, not a character; use the notation for it");
  }
  return *byte;
}

// The title text: characters and escapes only; the title row shows no emphasis.
Piece ReadTitleText(SourceLine line, int start_column, std::string_view value) {
  Piece piece;
  LineCursor cursor({value, line.number});
  while (!cursor.AtEnd()) {
    const int column = start_column + cursor.Column() - 1;
    const char32_t code = cursor.Take();
    uint8_t byte = 0;
    if (code == '{') {
      if (!cursor.AtEnd() && cursor.Peek() == '{') {
        cursor.Take();
        byte = '{';
      } else {
        const std::string_view inside = cursor.TakeBrace(column);
        if (inside.empty()) continue;
        if (inside[0] != 'x') Fail(line.number, column, "{" + std::string(inside) + "} has no place in the title, which shows no emphasis, picks or anchors");
        byte = EscapeByte(inside, line.number, column);
      }
    } else {
      byte = CharacterByte(code, line.number, column, true);
    }
    piece.bytes += static_cast<char>(byte);
    piece.places.push_back(Place(line.number, column));
  }
  return piece;
}

struct Header {
  std::optional<Piece> title;
  std::optional<uint8_t> kind;
  ColourDefaults colours;
  std::size_t lines = 0;  // header lines at the top of the source
  int title_line = 0;
};

void ReadHeaderLine(Header& header, SourceLine line, std::array<bool, 5>& seen) {
  const std::size_t colon = line.text.find(':');
  const std::string_view name = line.text.substr(1, colon - 1);
  std::size_t value_start = colon + 1;
  if (value_start < line.text.size() && line.text[value_start] == ' ') ++value_start;
  const std::string_view value = line.text.substr(value_start);
  const int value_column = static_cast<int>(value_start) + 1;  // header names are ASCII
  std::size_t index = 0;
  while (index < kHeaderNames.size() && kHeaderNames[index] != name) ++index;
  // A misspelt setting would otherwise end the header silently and become line 1.
  if (index == kHeaderNames.size()) {
    Fail(line.number, 2, "unknown setting #" + std::string(name) +
                             ": the settings are #title, #kind, #status, #normal and #highlight"
                             " (a text line that begins like one starts with {})");
  }
  if (seen[index]) Fail(line.number, 1, "#" + std::string(name) + " is set twice");
  seen[index] = true;
  if (name == "title") {
    header.title = ReadTitleText(line, value_column, value);
    header.title_line = line.number;
  } else if (name == "kind") {
    if (value.size() != 1 || !IsTitleKind(static_cast<uint8_t>(value[0]))) {
      Fail(line.number, value_column, "unknown title kind '" + std::string(value) + "': use # (no printing), p (printer) or f (printer or file)");
    }
    header.kind = static_cast<uint8_t>(value[0]);
    if (header.title_line == 0) header.title_line = line.number;
  } else {
    const auto byte = ParseHexByte(value);
    if (!byte) Fail(line.number, value_column, "#" + std::string(name) + " takes an attribute as two hex digits, such as 1F");
    uint8_t& target = name == "status" ? header.colours.status : name == "normal" ? header.colours.normal : header.colours.highlight;
    target = static_cast<uint8_t>(*byte);
  }
}

Header ReadHeader(const std::vector<SourceLine>& lines) {
  Header header;
  std::array<bool, 5> seen{};
  while (header.lines < lines.size() && LooksLikeHeaderLine(lines[header.lines].text)) {
    ReadHeaderLine(header, lines[header.lines], seen);
    ++header.lines;
  }
  return header;
}

void AddByte(Piece& piece, uint8_t byte, int line, int column, bool in_target = false) {
  piece.bytes += static_cast<char>(byte);
  piece.places.push_back(Place(line, column));
  piece.in_target.push_back(in_target);
}

uint8_t StyleByte(std::string_view inside) {
  if (inside == "b") return kBoldOn;
  if (inside == "/b") return kBoldOff;
  if (inside == "u") return kUnderlineOn;
  if (inside == "/u") return kUnderlineOff;
  if (inside == "i") return kItalicOn;
  if (inside == "/i") return kItalicOff;
  return 0;
}

// One document line into pieces; anchors it defines go into anchors with this line's number.
void ReadBodyLine(SourceLine line, std::size_t line_number, std::vector<Piece>& pieces,
                  std::map<std::string, std::pair<std::size_t, Diagnostic>>& anchors) {
  Piece current;
  LineCursor cursor(line);
  while (!cursor.AtEnd()) {
    const int column = cursor.Column();
    const char32_t code = cursor.Take();
    if (code != '{') {
      AddByte(current, CharacterByte(code, line.number, column, false), line.number, column);
      continue;
    }
    if (!cursor.AtEnd() && cursor.Peek() == '{') {
      cursor.Take();
      AddByte(current, '{', line.number, column);
      continue;
    }
    const std::string_view inside = cursor.TakeBrace(column);
    if (inside.empty()) continue;
    if (const uint8_t style = StyleByte(inside)) {
      AddByte(current, style, line.number, column);
    } else if (inside[0] == 'x' && inside.size() == 3) {
      AddByte(current, EscapeByte(inside, line.number, column), line.number, column);
    } else if (inside[0] == '#') {
      const std::string name(inside.substr(1));
      if (!IsAnchorName(name)) Fail(line.number, column, "an anchor name is letters, digits, '_', '-' and '.': {" + std::string(inside) + "}");
      const auto [it, added] = anchors.emplace(name, std::pair{line_number, Place(line.number, column)});
      if (!added) {
        Fail(line.number, column, "the anchor #" + name + " is already defined at line " + std::to_string(it->second.second.line));
      }
    } else if (inside.starts_with("->")) {
      const std::string_view target = inside.substr(2);
      AddByte(current, kPickMarker, line.number, column, true);
      if (AllDigits(target)) {
        for (char digit : target) AddByte(current, static_cast<uint8_t>(digit), line.number, column, true);
      } else if (target.starts_with('#') && IsAnchorName(target.substr(1))) {
        pieces.push_back(std::move(current));
        current = Piece{};
        current.anchor = std::string(target.substr(1));
        current.anchor_place = Place(line.number, column);
        pieces.push_back(std::move(current));
        current = Piece{};
      } else {
        Fail(line.number, column, "a pick target is a line number or #anchor: {" + std::string(inside) + "}");
      }
    } else {
      Fail(line.number, column, "unknown brace form {" + std::string(inside) + "} (write {{ for a brace)");
    }
  }
  AddByte(current, kCr, line.number, cursor.Column());
  pieces.push_back(std::move(current));
}

std::vector<SourceLine> SplitLines(std::string_view source) {
  std::vector<SourceLine> lines;
  int number = 1;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    const std::string_view text = source.substr(start, end - start);
    if (const std::size_t cr = text.find('\r'); cr != std::string_view::npos) {
      int column = 1;
      for (std::size_t i = 0; i < cr; ++i) column += (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80;
      Fail(number, column, "a CR in the source: the source uses LF line ends only");
    }
    lines.push_back({text, number++});
    start = end + 1;
  }
  return lines;
}

struct Assembled {
  std::string text;
  std::vector<Diagnostic> places;
};

Assembled Assemble(const Header& header, const std::vector<Piece>& pieces,
                   const std::map<std::string, std::pair<std::size_t, Diagnostic>>& anchors) {
  Assembled out;
  if (header.title || header.kind) {
    out.text += static_cast<char>(header.kind.value_or('#'));
    out.places.push_back(Place(header.title_line, 1));
    if (header.title) {
      out.text += header.title->bytes;
      out.places.insert(out.places.end(), header.title->places.begin(), header.title->places.end());
    }
    out.text += static_cast<char>(kCr);
    out.places.push_back(Place(header.title_line, 1));
  }
  bool after_target = false;  // the last byte was a pick marker or a digit of its target
  for (const Piece& piece : pieces) {
    if (!piece.anchor.empty()) {
      const auto found = anchors.find(piece.anchor);
      if (found == anchors.end()) Fail(piece.anchor_place.line, piece.anchor_place.column, "no anchor #" + piece.anchor + " in the document");
      for (char digit : std::to_string(found->second.first)) {
        out.text += digit;
        out.places.push_back(piece.anchor_place);
      }
      after_target = true;
      continue;
    }
    for (std::size_t i = 0; i < piece.bytes.size(); ++i) {
      const auto byte = static_cast<uint8_t>(piece.bytes[i]);
      const Diagnostic& place = piece.places[i];
      if (after_target && !piece.in_target[i] && IsDigit(byte)) {
        Fail(place.line, place.column, "a digit right after a pick target would be read as part of the target; put a character or {/b} between");
      }
      after_target = piece.in_target[i];
      out.text += static_cast<char>(byte);
      out.places.push_back(place);
    }
  }
  return out;
}

}  // namespace

bool LooksLikeHeaderLine(std::string_view line) {
  if (!line.starts_with('#')) return false;
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 1) return false;
  for (char c : line.substr(1, colon - 1)) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

SourceResult ReadSource(std::string_view source) {
  SourceResult result;
  try {
    const std::vector<SourceLine> lines = SplitLines(source);
    const Header header = ReadHeader(lines);
    std::vector<Piece> pieces;
    std::map<std::string, std::pair<std::size_t, Diagnostic>> anchors;
    for (std::size_t i = header.lines; i < lines.size(); ++i) ReadBodyLine(lines[i], i - header.lines + 1, pieces, anchors);
    Assembled assembled = Assemble(header, pieces, anchors);
    if (!header.title && !header.kind && !assembled.text.empty() && IsTitleKind(static_cast<uint8_t>(assembled.text[0]))) {
      const Diagnostic& place = assembled.places[0];
      Fail(place.line, place.column, std::string("without a #title line the text cannot begin with '") + assembled.text[0] +
                                         "': the viewer would read that line as a title line");
    }
    const Locator locate = [&](std::size_t offset) {
      if (offset < assembled.places.size()) return assembled.places[offset];
      return assembled.places.empty() ? Place(1, 1) : assembled.places.back();
    };
    TextCheck check = CheckDocumentText(assembled.text, locate);
    result.warnings = std::move(check.warnings);
    if (check.error) {
      result.error = std::move(check.error);
      return result;
    }
    result.document = Document{std::move(assembled.text), header.colours};
  } catch (const Failure& failure) {
    result.error = failure.diagnostic;
  }
  return result;
}

std::optional<uint8_t> ParseHexByte(std::string_view text) {
  if (text.size() != 2) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    value <<= 4;
    if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
  }
  return static_cast<uint8_t>(value);
}

}  // namespace tools
