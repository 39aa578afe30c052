// Keys by name, for machines whose input names its keys (the browser's key events: "ArrowUp",
// "PageDown", "F1", or the character typed) rather than sending the bytes of a terminal. The
// result is the PC's keyboard bytes (platform/key_codes.h): one character code, or 0 and a
// scan code, or Ctrl-Break.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pc_keyboard.h"

namespace platform {

struct NamedKeyBytes {
  int count = 0;  // 0: the key means nothing to the PC
  uint8_t bytes[2] = {0, 0};
  bool is_break = false;  // Ctrl-C or Ctrl-Break: the break request, no key byte
};

// key: the key's name or the text it types (UTF-8); code: the physical key's name
// ("Digit1", "KeyA"), which gives Alt-digits and Ctrl-letters whatever the layout makes of
// them. A character outside code page 437 means nothing.
NamedKeyBytes BytesForNamedKey(std::string_view key, std::string_view code, KeyModifiers modifiers);

}  // namespace platform
