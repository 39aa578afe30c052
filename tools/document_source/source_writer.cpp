// Document to source. Each byte has one written form: style codes as {b} {/b} {u} {/u} {i}
// {/i}, a pick marker with its digits as {->digits} (digits kept as they stand, leading
// zeros included), a marker without digits and the byte 0 as escapes, '{' as "{{", TAB as
// TAB, every other byte as its code page 437 glyph.
#include "tools/document_source/source_writer.h"

#include <algorithm>
#include <cstdio>

#include "platform/utf8.h"
#include "tools/document_source/code_page_437.h"
#include "tools/document_source/source_reader.h"

namespace tools {

namespace {

std::string Escape(uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "{x%02X}", static_cast<unsigned>(byte));
  return text;
}

// The brace of a style code (IsStyleCode).
std::string StyleTag(uint8_t byte) {
  const auto* const style =
      std::find_if(kStyleNotations.begin(), kStyleNotations.end(),
                   [byte](const StyleNotation& notation) { return notation.byte == byte; });
  return "{" + std::string(style->inside) + "}";
}

// A byte that stands for itself: the title's bytes, and the plain characters of a line.
void WriteCharacter(std::string& out, uint8_t byte) {
  if (byte == 0) {
    out += Escape(0);
  } else if (byte == '{') {
    out += "{{";
  } else if (byte == kTab) {
    out += '\t';
  } else {
    platform::AppendUtf8(out, Cp437ToUnicode(byte));
  }
}

std::string WriteLine(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<uint8_t>(line[i]);
    if (IsStyleCode(byte)) {
      out += StyleTag(byte);
    } else if (byte == kPickMarker) {
      const std::size_t end = PastDrawnTarget(BytesOf(line), i, line.size());
      if (end == i + 1) {
        out += Escape(kPickMarker);
      } else {
        out += "{->" + std::string(line.substr(i + 1, end - i - 1)) + "}";
        i = end - 1;
      }
    } else {
      WriteCharacter(out, byte);
    }
  }
  return out;
}

}  // namespace

std::string ColourSettingLine(std::string_view name, uint8_t value) {
  char digits[4];
  std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(value));
  return "#" + std::string(name) + ": " + digits;
}

std::string WriteSource(const Document& document) {
  const std::string_view text = document.text;
  const std::size_t first = FirstLineOffset(text);
  std::string out;
  if (first > 0) {
    out += "#title: ";
    const std::size_t title_end = std::min(text.find(static_cast<char>(kCR)), text.size());
    for (std::size_t i = 1; i < title_end; ++i) WriteCharacter(out, static_cast<uint8_t>(text[i]));
    out += '\n';
    if (text[0] != '#') out += std::string("#kind: ") + text[0] + "\n";
  }
  const ColourDefaults usual;
  for (const ColourSetting& colour : kColourSettings) {
    const uint8_t value = document.colours.*colour.field;
    if (value != usual.*colour.field) out += ColourSettingLine(colour.name, value) + "\n";
  }
  bool first_line = true;
  for (std::size_t start = first; start < text.size();) {
    std::size_t end = text.find(static_cast<char>(kCR), start);
    if (end == std::string_view::npos) end = text.size();
    std::string line = WriteLine(text.substr(start, end - start));
    // "{}" stands for nothing: it keeps a first line such as "#kind: p" out of the header.
    if (first_line && LooksLikeHeaderLine(line)) line.insert(0, "{}");
    out += line + "\n";
    first_line = false;
    start = end + 1;
  }
  return out;
}

}  // namespace tools
