// Numbers as text. Those the reader types: the colour scheme on the command line and the
// printer's page length, read as leading spaces, an optional + or -, then decimal digits or
// "$" and hexadecimal digits (either case), and nothing after them. Those the console writes:
// decimal, right-aligned in a field of spaces.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace console {

// The number, or empty when the text is empty or all spaces, a lone sign or "$", holds any
// other character (a trailing space included) or names a number outside signed 32 bits.
std::optional<int32_t> ParseSignedNumber(std::string_view text);

// A number written in decimal, with '-' before a negative one, kept in place.
struct NumberText {
  static constexpr int kMaxWidth = 24;  // more than any long's digits and sign
  std::array<char, kMaxWidth> bytes;    // the text stands at the end
  int start = kMaxWidth;
  std::string_view view() const {
    return {bytes.data() + start, static_cast<std::size_t>(kMaxWidth - start)};
  }
};

// The number right-aligned with spaces in at least width characters (width up to kMaxWidth;
// 0 or less: no spaces), as printf's "%*ld" writes it.
NumberText FormatNumber(long value, int width);

}  // namespace console
