// UTF-8, the one encoder and the one decoder: the terminal's glyphs and keys, the document as
// text, the author tools' source and the tests that read a terminal back all go through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline void AppendUtf8(std::string& out, char32_t character) {
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (character >> 18));
    out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

// A lead byte some character can start with: C0 and C1 start only overlong forms, F5 and up
// only code points past U+10FFFF.
inline bool StartsUtf8Sequence(uint8_t byte) { return byte >= 0xC2 && byte <= 0xF4; }
inline bool IsUtf8Continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }
// The bytes a sequence has in all, by its lead byte (1 for ASCII).
inline std::size_t Utf8SequenceLength(uint8_t lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

enum class Utf8Check : uint8_t {
  // Refuses overlong forms, surrogates and code points past U+10FFFF: text that is kept and
  // checked, such as a document's source, must say each character one way only.
  kStrict,
  // Takes a sequence's bits as they stand: keys from a terminal, where what a character
  // names matters and one that names none is dropped by the caller.
  kLenient,
};

struct Utf8Char {
  char32_t code;
  std::size_t length;  // bytes taken from the input
};

// The sequence at offset; empty when its lead byte starts none, a continuation byte is
// missing or it is cut short, and (kStrict) when it is overlong, a surrogate or too large.
std::optional<Utf8Char> DecodeUtf8(std::string_view text, std::size_t offset, Utf8Check check);

}  // namespace platform
