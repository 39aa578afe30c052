// Code page 437 as Unicode, and a strict UTF-8 decoder (no overlong forms, no surrogates).
#include "tools/document_source/code_page_437.h"

#include <utility>

namespace tools {

char32_t Cp437ToUnicode(uint8_t byte) { return platform::kCodePage437[byte]; }

std::optional<uint8_t> UnicodeToCp437(char32_t character) {
  if (character == 0) return std::nullopt;
  if (character < 0x7F && character >= 0x20) return static_cast<uint8_t>(character);
  for (int byte = 1; byte < 256; ++byte) {
    if (platform::kCodePage437[byte] == character) return static_cast<uint8_t>(byte);
  }
  return std::nullopt;
}

bool ShowsByItself(char32_t code) {
  constexpr std::pair<char32_t, char32_t> kUnseen[] = {
      {0x0000, 0x001F}, {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0300, 0x036F}, {0x061C, 0x061C},
      {0x180E, 0x180E}, {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF},   {0x200B, 0x200F}, {0x2028, 0x202E},
      {0x2060, 0x206F}, {0x20D0, 0x20FF},   {0xFE00, 0xFE0F},   {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},
      {0xFFF9, 0xFFFB}, {0xE0000, 0xE007F}, {0xE0100, 0xE01EF},
  };
  for (const auto& [first, last] : kUnseen) {
    if (code >= first && code <= last) return false;
  }
  return true;
}

std::optional<Utf8Char> DecodeUtf8(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return std::nullopt;
  const auto lead = static_cast<uint8_t>(text[offset]);
  if (lead < 0x80) return Utf8Char{lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (offset + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[offset + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return Utf8Char{code, length};
}

}  // namespace tools
