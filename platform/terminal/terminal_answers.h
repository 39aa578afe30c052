// What the program asks the terminal at start, and the answers, which come in among the
// keys: whether it has the synchronized-update mode (DEC private mode 2026: the terminal
// shows a frame only once it is whole), asked with DECRQM, and whether it speaks the kitty
// keyboard protocol, asked with "CSI ? u", and what kind of terminal it is, asked with the
// secondary device attributes ("CSI > c"), to know GNU screen. Nothing waits for the
// answers: a terminal that does not know a question ignores it, and the program goes on as it
// would anyway.
//
// GNU screen, while the window's program has mouse reports on, holds back an Esc that ends a
// read until a further byte comes (it might begin a report), so that one Esc never reaches
// the program, and Esc then x comes as Alt-x. Told by its answer, the program leaves the
// mouse to screen there, as NOLVEX_MOUSE=0 does, so that one Esc ends it as anywhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/terminal/key_decoder.h"

namespace terminal {

inline constexpr std::string_view kAskSynchronizedUpdate = "\x1b[?2026$p";
inline constexpr std::string_view kAskKeyboardFlags = "\x1b[?u";
inline constexpr std::string_view kAskTerminalKind = "\x1b[>c";
// The first number of GNU screen's answer to that question ("CSI > 83 ; version ; 0 c"):
// the letter S.
inline constexpr uint8_t kGnuScreenKind = 83;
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
