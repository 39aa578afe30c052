// The printer page-length field of the print dialog and the conversion of what the reader types
// into it: leading spaces, an optional sign, then decimal digits or "$" and hexadecimal digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "viewer/viewer_state.h"

namespace print {

inline constexpr uint8_t kDefaultPageLength = 66;
inline constexpr long kShortestPage = 13;
inline constexpr long kLongestPage = 199;

// The number the text stands for; empty when the text is empty or all spaces, a lone sign or
// "$", holds any other character (a trailing space included) or names a number too large to
// hold.
std::optional<long> ConvertNumberText(std::string_view text);

// Asks "Printing page length:  " on the bottom row until the reader gives a length from 13 to
// 199. Every answer sets PageLength at once: the low 8 bits of the number, or 66 for text that
// is no number. False when the reader left the field with Esc.
bool AskPageLength(viewer::ViewerState& state);

}  // namespace print
