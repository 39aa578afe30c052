// Reading one key for the key loop and the line editor: a character, or the scan code of an
// extended key with ExtendedKey set; and, for the key loop alone, whatever else the terminal
// hands the program between keys.
#pragma once

#include <cstdint>

#include "platform/machine.h"
#include "viewer/viewer_state.h"

namespace viewer {

uint8_t ReadKeyEvent(ViewerState& state);

// What the key loop acts on next: a key (read by ReadKeyEvent), a pointer event, or the
// terminal's new size.
struct LoopInput {
  enum class Kind : uint8_t { kKey, kPointer, kNewSize };
  Kind kind = Kind::kKey;
  uint8_t key = 0;
  platform::PointerEvent pointer;
  platform::ScreenSize size;
};

// Waits for the next input of the key loop. A new size comes before everything that is
// waiting, so that pointer events and keys meet the page laid out for the terminal they
// came from.
LoopInput ReadLoopInput(ViewerState& state);

// a to z become A to Z, for characters and scan codes alike: in the key loop Ctrl-PgDn (118,
// "v") acts as 86 and Alt-1..Alt-3 (120..122, "x".."z") as 88..90.
inline constexpr uint8_t UpperCase(uint8_t code) {
  return (code >= 'a' && code <= 'z') ? static_cast<uint8_t>(code - 'a' + 'A') : code;
}

}  // namespace viewer
