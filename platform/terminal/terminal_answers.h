// What the program asks the terminal at start, and the answers, which come in among the
// keys: whether it has the synchronized-update mode (DEC private mode 2026: the terminal
// shows a frame only once it is whole), asked with DECRQM, and whether it speaks the kitty
// keyboard protocol, asked with "CSI ? u". Nothing waits for the answers: a terminal that
// does not know a question ignores it, and the program goes on as it would anyway.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/terminal/key_decoder.h"

namespace terminal {

inline constexpr std::string_view kAskSynchronizedUpdate = "\x1b[?2026$p";
inline constexpr std::string_view kAskKeyboardFlags = "\x1b[?u";
inline constexpr std::string_view kBeginSynchronizedUpdate = "\x1b[?2026h";
inline constexpr std::string_view kEndSynchronizedUpdate = "\x1b[?2026l";
// The protocol's first level only (disambiguation: Esc, and keys with Alt or Ctrl, arrive as
// "CSI code ; modifiers u"), pushed on the terminal's stack and popped off again.
inline constexpr std::string_view kPushKeyDisambiguation = "\x1b[>1u";
inline constexpr std::string_view kPopKeyboardFlags = "\x1b[<u";

// An answer to one of the questions, from the bytes between "ESC [" and the final byte;
// empty when the sequence is no such answer.
std::optional<Key> DecodeTerminalAnswer(const uint8_t* parameters, std::size_t length,
                                        uint8_t final_byte);

}  // namespace terminal
