// The terminal's key decoder on any bytes, through its public calls with an explicit clock.
// Input: the first byte sets the decoder (bit 0: the terminal sends UTF-8) and the pauses
// (bits 1 to 6: before every that many bytes the deadline of what is pending passes, 0: only
// at the end; bit 7: a pause also outlasts the rest of a sequence given up); the second the
// Esc wait (bits 0 and 1: 25, 0, 1 or 100 ms) and the reads (bits 2 to 7: that many bytes
// come in one read, at one time; 0 is 1); the rest is what the terminal sends, each read 1 ms
// after the one before unless a pause comes first.
//
// Checked: a character key is never 0 (the PC's prefix of an extended key), a pointer event
// lies on a cell, no byte completes as many keys as the result holds (one more would be
// lost), what stays pending fits, nothing settles before its deadline, the deadline settles
// everything, and a plain printable character with nothing pending or being dropped is that
// character at once.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/terminal/key_decoder.h"

namespace {

void Fail(const char* what, std::size_t at) {
  std::fprintf(stderr, "key decoder: %s (input byte %zu)\n", what, at);
  std::abort();
}

void CheckKeys(const terminal::DecodedKeys& keys, std::size_t at) {
  if (keys.count >= keys.keys.size()) Fail("a byte completed as many keys as the result holds", at);
  for (std::size_t i = 0; i < keys.count; ++i) {
    const terminal::Key& key = keys.keys[i];
    if (key.kind == terminal::KeyKind::kCharacter && key.code == 0)
      Fail("a character key of 0", at);
    if (key.kind == terminal::KeyKind::kPointer &&
        (key.pointer.column < 1 || key.pointer.row < 1)) {
      Fail("a pointer event off the cells", at);
    }
  }
}

// Nothing pending, and no rest of a given-up sequence being dropped: a byte now starts afresh.
bool Idle(const terminal::KeyDecoder& decoder, long now) {
  return !terminal::HasPendingKeyBytes(decoder) &&
         (now >= decoder.skip_rest_until_ms ||
          (!decoder.skipping_rest && decoder.raw_bytes_to_skip == 0));
}

void Pause(terminal::KeyDecoder& decoder, long& now, bool outlast_dropping, std::size_t at) {
  if (terminal::HasPendingKeyBytes(decoder)) {
    const long deadline = terminal::KeyDeadline(decoder);
    if (deadline - 1 >= now && (terminal::SettleKeys(decoder, deadline - 1).count != 0 ||
                                !terminal::HasPendingKeyBytes(decoder))) {
      Fail("pending bytes settled before their deadline", at);
    }
    now = std::max(now, deadline);
    CheckKeys(terminal::SettleKeys(decoder, now), at);
    if (terminal::HasPendingKeyBytes(decoder)) Fail("the deadline left bytes pending", at);
  }
  if (outlast_dropping) now = std::max(now, decoder.skip_rest_until_ms);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static constexpr long kEscWaits[] = {terminal::kDefaultEscWaitMs, 0, 1, 100};
  terminal::KeyDecoder decoder;
  decoder.utf8 = (data[0] & 1) != 0;
  decoder.esc_wait_ms = kEscWaits[data[1] & 3];
  const std::size_t pause_every = (data[0] >> 1) & 0x3F;
  const bool long_pauses = (data[0] & 0x80) != 0;
  const std::size_t bytes_per_read = std::max(1, data[1] >> 2);
  long now = 0;
  for (std::size_t i = 2; i < size; ++i) {
    if (pause_every != 0 && i % pause_every == 0) Pause(decoder, now, long_pauses, i);
    if ((i - 2) % bytes_per_read == 0) ++now;
    const uint8_t byte = data[i];
    const bool idle = Idle(decoder, now);
    const terminal::DecodedKeys keys = terminal::FeedKeyByte(decoder, byte, now);
    CheckKeys(keys, i);
    if (idle && byte >= 0x20 && byte < 0x7F &&
        (keys.count != 1 || keys.keys[0] != terminal::Key{terminal::KeyKind::kCharacter, byte})) {
      Fail("a printable character was not taken as itself", i);
    }
    if (decoder.length > terminal::kMaxPendingKeyBytes) Fail("more pending bytes than fit", i);
  }
  Pause(decoder, now, long_pauses, size);
  return 0;
}
