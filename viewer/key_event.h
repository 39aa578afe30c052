// Reading one key for the key loop and the line editor: a character, or the scan code of an
// extended key with ExtendedKey set.
#pragma once

#include <cstdint>

#include "viewer/viewer_state.h"

namespace viewer {

uint8_t ReadKeyEvent(ViewerState& state);

inline uint8_t UpperCase(uint8_t code) {
  return (code >= 'a' && code <= 'z') ? static_cast<uint8_t>(code - 'a' + 'A') : code;
}

}  // namespace viewer
