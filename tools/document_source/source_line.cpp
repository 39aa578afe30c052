// A line is walked character by character with its column; braces are read whole. A digit
// right after a pick target is refused here, since the program would read it as part of the
// target, and an anchor's target is known only when the whole source has been read.
#include "tools/document_source/source_line.h"

#include <cstdio>

#include "platform/utf8.h"
#include "tools/document_source/character_fold.h"
#include "tools/document_source/code_page_437.h"
#include "tools/document_source/document_text.h"
#include "tools/document_source/source_reader.h"

namespace tools {

Diagnostic DiagnosticAt(SourcePlace place, std::string message) {
  return {place.line, place.column, std::move(message)};
}

SourcePlace MappedPlace(int line, int column, const PlaceMap* map) {
  if (map == nullptr || map->empty()) return {line, column};
  const auto index = static_cast<std::size_t>(column < 1 ? 0 : column - 1);
  return (*map)[index < map->size() ? index : map->size() - 1];
}

namespace {

bool IsAnchorChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

}  // namespace

bool IsAnchorName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!IsAnchorChar(c)) return false;
  }
  return true;
}

namespace {

constexpr char kStandIn = '?';

std::string CodePoint(char32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
  return text;
}

std::string Hex2(unsigned value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

std::string Shown(char32_t code) {
  std::string shown;
  platform::AppendUtf8(shown, code);
  return shown;
}

// A character as a message names it: in quotes with its code point, or by its code point
// alone where quoting it would put an unseen character into the message.
std::string Named(char32_t code) {
  if (!ShowsByItself(code)) return CodePoint(code) + " (a character that does not show by itself)";
  return "'" + Shown(code) + "' (" + CodePoint(code) + ")";
}

// The fold as an author reads it.
std::string FoldShown(std::string_view bytes) {
  if (bytes == "\xFF") return "a no-break space (byte 255)";
  return "'" + std::string(bytes) + "'";
}

// What the program makes of the bytes whose glyphs cannot stand in a document line.
std::string CodeMeaning(uint8_t byte) {
  switch (byte) {
    case kUnderlineOn:
      return "underline on ({u})";
    case kUnderlineOff:
      return "underline off ({/u})";
    case kBoldOff:
      return "bold off ({/b})";
    case kBoldOn:
      return "bold on ({b})";
    case kItalicOn:
      return "italic on ({i})";
    case kItalicOff:
      return "italic off ({/i})";
    case kPickMarker:
      return "a pick's target ({->...})";
    case kTab:
      return "a TAB";
    default:
      return "a line end";
  }
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(static_cast<uint8_t>(c))) return false;
  }
  return true;
}

// The walk over one line, the bytes it makes and the errors it finds.
class LineReader {
 public:
  LineReader(std::string_view text, int line, int first_column, LineContext& context,
             const PlaceMap* map)
      : text_(text), line_(line), column_(first_column), context_(context), map_(map) {}

  bool AtEnd() const { return offset_ >= text_.size(); }
  SourcePlace Here() const { return MappedPlace(line_, column_, map_); }
  LineBytes& Out() { return out_; }

  void Error(SourcePlace place, std::string message) {
    context_.errors->Add(DiagnosticAt(place, std::move(message)));
  }

  // The next character; invalid UTF-8 is an error and stands for one byte.
  std::optional<char32_t> Take() {
    const auto decoded = platform::DecodeUtf8(text_, offset_, platform::Utf8Check::kStrict);
    ++column_;
    if (!decoded) {
      Error(MappedPlace(line_, column_ - 1, map_), "the source is not valid UTF-8 here (byte " +
                                                       Hex2(static_cast<uint8_t>(text_[offset_])) +
                                                       "); save it as UTF-8");
      ++offset_;
      return std::nullopt;
    }
    offset_ += decoded->length;
    return decoded->code;
  }
  bool TakeIf(char c) {
    if (AtEnd() || text_[offset_] != c) return false;
    ++offset_, ++column_;
    return true;
  }

  // What stands between a '{' already taken and its '}', which is taken too; empty when the
  // line holds no '}' (an error: the brace then stands for itself).
  std::optional<std::string_view> TakeBrace(SourcePlace brace) {
    const std::size_t close = text_.find('}', offset_);
    if (close == std::string_view::npos) {
      Error(brace, "a '{' without its '}' on the same line (write {{ for a brace)");
      return std::nullopt;
    }
    const std::string_view inside = text_.substr(offset_, close - offset_);
    for (std::size_t i = offset_; i <= close;) {
      const auto decoded = platform::DecodeUtf8(text_, i, platform::Utf8Check::kStrict);
      i += decoded ? decoded->length : 1;
      ++column_;
    }
    offset_ = close + 1;
    return inside;
  }

  void Add(uint8_t byte, SourcePlace place) {
    if (after_target_ && IsDigit(byte)) {
      Error(place,
            "a digit right after a pick target would be read as part of the target; put a "
            "character or {/b} between");
    }
    after_target_ = false;
    AddByte(byte, place);
  }
  void AddTarget(std::string_view digits, SourcePlace place) {
    AddByte(kPickMarker, place);
    for (char digit : digits) AddByte(static_cast<uint8_t>(digit), place);
    after_target_ = true;
  }
  void AddAnchorTarget(std::string_view anchor, SourcePlace place) {
    AddByte(kPickMarker, place);
    out_.holes.push_back({out_.bytes.size(), anchor});
    context_.anchor_uses.push_back({anchor, place});
    after_target_ = true;
  }

  // A character of the text: its byte, its fold, or an error and the stand-in.
  void AddCharacter(char32_t code, SourcePlace place, bool in_title) {
    if (code == '\t') return Add(kTab, place);
    if (code == '\r')
      return Error(place, "a CR that does not end a line; lines end with LF or CR LF");
    if (code < 0x20 || code == 0x7F) {
      Error(place, "a control character (" + CodePoint(code) + ") in the source; write it as {x" +
                       Hex2(code) + "}");
      return Add(kStandIn, place);
    }
    if (const auto byte = platform::Cp437ByteOf(code)) {
      // The glyphs of the bytes the program reads as codes cannot stand for themselves, in
      // the title only the line end's.
      const bool code_byte =
          *byte == kCR || *byte == kTab || *byte == kPickMarker || IsStyleCode(*byte);
      if (*byte == kCR || (code_byte && !in_title)) {
        Error(place, "'" + Shown(code) + "' stands for byte " + std::to_string(*byte) +
                         ", which the program reads as " + CodeMeaning(*byte) +
                         ", not as a character");
        return Add(kStandIn, place);
      }
      return Add(*byte, place);
    }
    const auto fold = FoldCharacter(code);
    if (fold && context_.fold) {
      if (context_.folded++ == 0) {
        context_.first_fold = DiagnosticAt(place, Named(code) + " became " + FoldShown(*fold));
      }
      for (char byte : *fold) Add(static_cast<uint8_t>(byte), place);
      out_.widened = out_.widened || fold->size() > 1;
      return;
    }
    Error(place, Named(code) + " has no code page 437 form" +
                     (fold ? "; --fold makes it " + FoldShown(*fold) : std::string()));
    Add(kStandIn, place);
  }

  // {xNN}: a control byte, never CR (a line ends where the source line does).
  void AddEscape(std::string_view inside, SourcePlace place) {
    const auto value = ParseHexByte(inside.substr(1));
    if (!value || (*value >= 0x20 && *value != 0x7F)) {
      Error(place, "{" + std::string(inside) +
                       "}: an escape names a control byte, {x00} to {x1F} or {x7F}");
      return Add(kStandIn, place);
    }
    if (*value == kCR)
      return Error(place, "{x0D} would end the line inside it; start a new line instead");
    Add(*value, place);
  }

  LineBytes Finish() {
    out_.end = Here();
    return std::move(out_);
  }

 private:
  void AddByte(uint8_t byte, SourcePlace place) {
    out_.bytes += static_cast<char>(byte);
    out_.places.push_back(place);
  }

  std::string_view text_;
  int line_;
  int column_;
  std::size_t offset_ = 0;
  bool after_target_ = false;  // the last byte was a pick marker or a digit of its target
  LineContext& context_;
  const PlaceMap* map_;
  LineBytes out_;
};

// The style code a brace stands for; 0 when it stands for none.
uint8_t StyleByte(std::string_view inside) {
  for (const StyleNotation& style : kStyleNotations) {
    if (style.inside == inside) return style.byte;
  }
  return 0;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  }
  return true;
}

// The walk that body and title lines share: characters, "{{" and a '{' without its '}'
// stand for themselves, "{}" for nothing; what any other brace holds goes to on_brace.
template <typename OnBrace>
LineBytes ReadLine(LineReader& reader, bool in_title, const OnBrace& on_brace) {
  while (!reader.AtEnd()) {
    const SourcePlace place = reader.Here();
    const auto code = reader.Take();
    if (!code) {
      reader.Add(kStandIn, place);
    } else if (*code != '{') {
      reader.AddCharacter(*code, place, in_title);
    } else if (reader.TakeIf('{')) {  // NOLINT(bugprone-branch-clone): "{{" and a lone "{"
      reader.Add('{', place);
    } else if (const auto inside = reader.TakeBrace(place); !inside) {
      reader.Add('{', place);
    } else if (!inside->empty()) {
      on_brace(*inside, place);
    }
  }
  return reader.Finish();
}

}  // namespace

LineBytes ReadBodyLine(std::string_view text, int source_line, std::size_t document_line,
                       LineContext& context, const PlaceMap* map) {
  LineReader reader(text, source_line, 1, context, map);
  return ReadLine(reader, false, [&](std::string_view inside, SourcePlace place) {
    const std::string brace = "{" + std::string(inside) + "}";
    // A form that is not ASCII is as unknown as the last branch's, and said so first.
    if (!IsAscii(inside)) {  // NOLINT(bugprone-branch-clone)
      reader.Error(place, "unknown brace form " + brace + " (write {{ for a brace)");
    } else if (const uint8_t style = StyleByte(inside)) {
      reader.Add(style, place);
    } else if (inside[0] == 'x' && inside.size() == 3) {
      reader.AddEscape(inside, place);
    } else if (inside[0] == '#') {
      const std::string_view name = inside.substr(1);
      if (!IsAnchorName(name)) {
        reader.Error(place, "an anchor name is letters, digits, '_', '-' and '.': " + brace);
        return;
      }
      const auto [it, added] = context.anchors.emplace(name, std::pair{document_line, place});
      if (!added) {
        reader.Error(place, "the anchor #" + std::string(name) + " is already defined at line " +
                                std::to_string(it->second.second.line));
      }
    } else if (inside.starts_with("->")) {
      const std::string_view target = inside.substr(2);
      if (AllDigits(target)) {
        reader.AddTarget(target, place);
      } else if (target.starts_with('#') && IsAnchorName(target.substr(1))) {
        reader.AddAnchorTarget(target.substr(1), place);
      } else {
        reader.Error(place, "a pick target is a line number or #anchor: " + brace);
      }
    } else {
      reader.Error(place, "unknown brace form " + brace + " (write {{ for a brace)");
    }
  });
}

LineBytes ReadTitleText(std::string_view text, int source_line, int start_column,
                        LineContext& context, const PlaceMap* map) {
  LineReader reader(text, source_line, start_column, context, map);
  return ReadLine(reader, true, [&](std::string_view inside, SourcePlace place) {
    if (inside.starts_with('x') && inside.size() == 3 && IsAscii(inside)) {
      reader.AddEscape(inside, place);
    } else {
      reader.Error(place,
                   "{" + std::string(inside) +
                       "} has no place in the title, which shows no emphasis, picks or anchors");
    }
  });
}

}  // namespace tools
