// The printer page-length field of the print dialog.
#pragma once

#include <cstdint>

#include "viewer/viewer_state.h"

namespace print {

using viewer::kDefaultPageLength;
inline constexpr long kShortestPage = 13;
inline constexpr long kLongestPage = 199;

// Asks "Printing page length:  " on the bottom row until the reader gives a length from 13 to
// 199. Every answer sets PageLength at once: the low 8 bits of the number, or
// kDefaultPageLength for text that is no number. False when the reader left the field with Esc.
bool AskPageLength(viewer::ViewerState& state);

}  // namespace print
