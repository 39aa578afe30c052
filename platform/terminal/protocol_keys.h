// Keys in the kitty keyboard protocol's "CSI code ; modifiers u" form, which a terminal sends
// once the program has pushed the disambiguation level: Esc as "CSI 27 u", Ctrl-C as
// "CSI 99 ; 5 u", Alt-1 as "CSI 49 ; 3 u", the keypad's keys with codes of their own. Each
// becomes the bytes the same key sends without the protocol, so that it decodes exactly as
// it does there, with one difference the protocol exists for: Esc is Esc at once, with no
// wait for a sequence. A key with a modifier no PC key has (Super, Hyper, Meta, or Ctrl with
// Alt), a key release, and a code that is no PC key give no bytes: the key is ignored.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/terminal/key_decoder.h"

namespace terminal {

// The key of "ESC [ parameters u", settled at once. Its character comes as itself whether
// or not the terminal sends UTF-8.
DecodedKeys DecodeProtocolKey(const uint8_t* parameters, std::size_t length);

}  // namespace terminal
