// The PC's keyboard buffer, with the pointer events beside it, as every machine queues what
// its input brings: 64 key bytes, a key's bytes kept whole or dropped when they do not fit
// (as a full buffer dropped keys), and up to 16 pointer events, each knowing how many key
// bytes came before it, so that a reader of keys drops the ones before the byte it reads and
// a reader of pointer events gets one only when no key byte came before it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/machine.h"

namespace platform {

class KeyBuffer {
 public:
  static constexpr std::size_t kKeyBytes = 64, kPointerEvents = 16;

  // The bytes of one key (a character, or 0 and a scan code); false when they do not fit.
  bool PushKey(const uint8_t* bytes, std::size_t count);
  // False when 16 wait already.
  bool PushPointer(const PointerEvent& event);

  std::size_t KeyBytes() const { return key_bytes_; }
  bool HasKeyByte() const { return key_bytes_ > 0; }
  uint8_t PopKeyByte();  // with one queued; drops the pointer events that came before it
  std::optional<PointerEvent> TakePointerEvent();
  bool EscQueued() const;  // a plain Esc, not an extended key's scan code 27
  // Empties the key bytes; the pointer events that waited behind them can be taken.
  void DropKeys();

 private:
  std::array<uint8_t, kKeyBytes> keys_{};
  std::size_t key_head_ = 0, key_bytes_ = 0;
  struct QueuedPointer {
    PointerEvent event;
    std::size_t key_bytes_ahead = 0;
  };
  std::array<QueuedPointer, kPointerEvents> pointers_{};
  std::size_t pointer_head_ = 0, pointer_events_ = 0;
};

}  // namespace platform
