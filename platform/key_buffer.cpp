/*
 * Two rings, each a head index and a count, keep key bytes and pointer events in order of arrival.
 * Pushing an event records how many key bytes are queued before it. Popping or dropping keys keeps
 * that number current, so it alone decides when an event is due or stale.
 */
#include "platform/key_buffer.h"

#include "platform/key_codes.h"

namespace platform {

bool KeyBuffer::PushKey(const uint8_t* bytes, std::size_t count) {
  if (key_bytes_ + count > keys_.size()) return false;
  for (std::size_t i = 0; i < count; ++i)
    keys_[(key_head_ + key_bytes_++) % keys_.size()] = bytes[i];
  return true;
}

bool KeyBuffer::PushPointer(const PointerEvent& event) {
  if (pointer_events_ == pointers_.size()) return false;
  pointers_[(pointer_head_ + pointer_events_++) % pointers_.size()] = {event, key_bytes_};
  return true;
}

uint8_t KeyBuffer::PopKeyByte() {
  const uint8_t byte = keys_[key_head_];
  key_head_ = (key_head_ + 1) % keys_.size();
  --key_bytes_;
  // This must precede the decrement: the events left have at least 1 byte ahead, so the unsigned
  // counts cannot wrap. Counts of 0, 0, 2 become a single 1.
  while (pointer_events_ > 0 && pointers_[pointer_head_].key_bytes_ahead == 0) {
    pointer_head_ = (pointer_head_ + 1) % pointers_.size();
    --pointer_events_;
  }
  for (std::size_t i = 0; i < pointer_events_; ++i)
    --pointers_[(pointer_head_ + i) % pointers_.size()].key_bytes_ahead;
  return byte;
}

std::optional<PointerEvent> KeyBuffer::TakePointerEvent() {
  if (pointer_events_ == 0 || pointers_[pointer_head_].key_bytes_ahead > 0) return std::nullopt;
  const PointerEvent event = pointers_[pointer_head_].event;
  pointer_head_ = (pointer_head_ + 1) % pointers_.size();
  --pointer_events_;
  return event;
}

bool KeyBuffer::EscQueued() const {
  for (std::size_t i = 0; i < key_bytes_; ++i) {
    const uint8_t byte = keys_[(key_head_ + i) % keys_.size()];
    if (byte == 0) {
      ++i;  // an extended key's scan code, never an Esc
    } else if (byte == keys::kEsc) {
      return true;
    }
  }
  return false;
}

void KeyBuffer::DropKeys() {
  // The head can stay where it is, since an empty ring may start at any index.
  key_bytes_ = 0;
  for (std::size_t i = 0; i < pointer_events_; ++i)
    pointers_[(pointer_head_ + i) % pointers_.size()].key_bytes_ahead = 0;
}

}  // namespace platform
