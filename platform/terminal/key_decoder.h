// Decodes the bytes a terminal sends for its keys into the PC's keyboard bytes: a character
// code, or an extended key (0 followed by its scan code). Pure: no clock and no I/O.
//
// Convention: a sequence that might still go on (a lone Esc, "Esc [", half a UTF-8
// character) stays pending until its deadline, esc_wait_ms after its last byte; the caller
// passes the time of every byte and calls SettleKeys when the deadline comes without a
// further byte, which settles it (a lone Esc is the Esc key). A byte that comes at or after
// the deadline settles what was pending before it is decoded, unless it comes at the same
// time as the byte before it (the two came in one read). Times are milliseconds on any
// clock that does not go back. Sequences that mean no PC key are dropped whole, so that they
// never turn into stray characters. Mouse reports come out as pointer events, never as keys
// (pointer_report.h).
//
// Only what may still be a key the reader pressed (a lone Esc, "Esc [" or "Esc O", which
// Alt-[ and Alt-O also send, half a character) waits esc_wait_ms; a sequence a terminal has
// begun (past "Esc [") waits kSequenceWaitMs, since a slow line may split it. A sequence
// given up at its deadline is dropped, and so is its rest if it comes within that long after.
// An old-style mouse report ("Esc [ M" and three raw bytes) is the exception: any byte can be
// one of its raw bytes, the keys typed after it too (an Esc included), so cut short it gives
// up at the deadline of a lone Esc, and its rest is dropped only within that long after.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/machine.h"

namespace terminal {

enum class KeyKind : uint8_t {
  kCharacter,  // code is the character byte (never 0)
  kExtended,   // code is the scan code sent after a 0
  kBreak,      // Ctrl-C: a Ctrl-Break request, not a key
  kSuspend,    // Ctrl-Z: stop the program and hand the terminal back
  kPointer,    // a mouse report: pointer holds it, code is 0
  // Answers to the program's questions (terminal_answers.h), never keys:
  kModeReport,     // code is 1 when the terminal has the synchronized-update mode, else 0
  kKeyboardFlags,  // the terminal speaks the kitty keyboard protocol; code is its flags
  kTerminalKind,   // the first number of the secondary device attributes (kGnuScreenKind)
};

struct Key {
  KeyKind kind;
  uint8_t code;
  platform::PointerEvent pointer{};
  bool operator==(const Key&) const = default;
};

inline constexpr std::size_t kMaxPendingKeyBytes = 24;
inline constexpr long kDefaultEscWaitMs = 25;
inline constexpr long kSequenceWaitMs = 1000;

struct KeyDecoder {
  bool utf8 = true;  // the terminal sends UTF-8; otherwise a byte with bit 7 set is Meta
  long esc_wait_ms = kDefaultEscWaitMs;  // how long a pending sequence waits for its next byte
  long last_byte_ms = 0;                 // when the last pending byte came
  std::array<uint8_t, kMaxPendingKeyBytes> pending{};
  std::size_t length = 0;
  bool overflowed = false;  // the pending sequence grew too long: it is dropped at its end
  // An Esc came just before the pending one, in the same read: Alt for the key whose sequence
  // follows (rxvt sends Alt-Left as Esc Esc [ D), or else the Esc key after all.
  bool alt_prefix = false;
  // The rest of a sequence given up, dropped until skip_rest_until_ms: up to its final byte
  // or, for an old-style mouse report, its raw bytes.
  bool skipping_rest = false;
  uint8_t raw_bytes_to_skip = 0;
  long skip_rest_until_ms = 0;
};

// The keys one input byte completes (at most a few: an aborted sequence can give way to the
// byte that interrupted it).
struct DecodedKeys {
  std::array<Key, 4> keys{};
  std::size_t count = 0;
  void Add(Key key) {
    if (count < keys.size()) keys[count++] = key;
  }
};

DecodedKeys FeedKeyByte(KeyDecoder& decoder, uint8_t byte, long now_ms);
// Settles what is pending once its deadline has come; nothing before.
DecodedKeys SettleKeys(KeyDecoder& decoder, long now_ms);
inline bool HasPendingKeyBytes(const KeyDecoder& decoder) { return decoder.length > 0; }
// Whether the pending bytes may still be a key the reader pressed, rather than a sequence
// under way.
bool PendingMayBeAKey(const KeyDecoder& decoder);
// When what is pending settles by itself (only meaningful while something is pending).
long KeyDeadline(const KeyDecoder& decoder);

}  // namespace terminal
