// The numbers the reader types: the colour scheme on the command line and the printer's page
// length. Leading spaces, an optional + or -, then decimal digits or "$" and hexadecimal
// digits (either case), and nothing after them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace console {

// The number, or empty when the text is empty or all spaces, a lone sign or "$", holds any
// other character (a trailing space included) or names a number outside signed 32 bits.
std::optional<int32_t> ParseSignedNumber(std::string_view text);

}  // namespace console
