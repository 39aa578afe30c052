// The keyboard buffer keeps 64 bytes and drops what comes past them, as a PC's did; pointer
// events queue beside it, each knowing how many key bytes came before it.
#include "platform/windows/console_input.h"

#include "platform/key_codes.h"

namespace windows {
namespace {

// The console's button bits in the order of PointerEvent's buttons: left, middle, right.
constexpr std::array<uint32_t, 3> kButtonBits = {kLeftButton, kMiddleButton, kRightButton};

}  // namespace

void ConsoleInput::TakeKey(const ConsoleKeyEvent& event) {
  const platform::NamedKeyBytes bytes = BytesForConsoleKey(event);
  if (bytes.is_break) {
    break_requested_ = true;
    return;
  }
  if (bytes.count == 0 || queued_ + static_cast<std::size_t>(bytes.count) > queue_.size()) return;
  for (int i = 0; i < bytes.count; ++i) QueueKeyByte(bytes.bytes[i]);
}

void ConsoleInput::TakeMouse(const ConsoleMouseEvent& event) {
  using platform::PointerAction;
  if (event.flags & kMouseWheeled) {
    const auto turn = static_cast<int16_t>(event.buttons >> 16);  // away from the reader: up
    if (turn != 0)
      QueuePointer(turn > 0 ? PointerAction::kWheelUp : PointerAction::kWheelDown, 0, event);
    return;
  }
  if (event.flags & kMouseHorizontalWheeled) return;
  const uint32_t held = event.buttons & (kLeftButton | kMiddleButton | kRightButton);
  if ((event.flags & kMouseMoved) && held == buttons_held_) {
    for (std::size_t button = 0; button < kButtonBits.size(); ++button) {
      if (held & kButtonBits[button]) {
        QueuePointer(PointerAction::kDrag, static_cast<uint8_t>(button), event);
        break;
      }
    }
    return;  // a move with no button held is no event the program reads
  }
  for (std::size_t button = 0; button < kButtonBits.size(); ++button) {
    const uint32_t bit = kButtonBits[button];
    if ((held & bit) && !(buttons_held_ & bit))
      QueuePointer(PointerAction::kPress, static_cast<uint8_t>(button), event);
    if (!(held & bit) && (buttons_held_ & bit))
      QueuePointer(PointerAction::kRelease, button, event);
  }
  buttons_held_ = held;
}

void ConsoleInput::TakeWindowSize(platform::ScreenSize window, bool report_always) {
  if (window == window_ && !report_always) return;
  window_ = window;
  new_size_ = window;
  news_ = true;
}

void ConsoleInput::QueueKeyByte(uint8_t byte) {
  queue_[(queue_head_ + queued_++) % queue_.size()] = byte;
}

void ConsoleInput::QueuePointer(platform::PointerAction action, uint8_t button,
                                const ConsoleMouseEvent& at) {
  news_ = true;
  if (pointers_queued_ == pointers_.size()) return;  // as a full key buffer drops keys
  pointers_[(pointer_head_ + pointers_queued_++) % pointers_.size()] = {
      {action, button, at.column + 1, at.row + 1}, queued_};
}

uint8_t ConsoleInput::PopKeyByte() {
  const uint8_t byte = queue_[queue_head_];
  queue_head_ = (queue_head_ + 1) % queue_.size();
  --queued_;
  while (pointers_queued_ > 0 && pointers_[pointer_head_].key_bytes_ahead == 0) {
    pointer_head_ = (pointer_head_ + 1) % pointers_.size();
    --pointers_queued_;
  }
  for (std::size_t i = 0; i < pointers_queued_; ++i)
    --pointers_[(pointer_head_ + i) % pointers_.size()].key_bytes_ahead;
  return byte;
}

bool ConsoleInput::EscQueued() const {
  for (std::size_t i = 0; i < queued_; ++i) {
    const uint8_t byte = queue_[(queue_head_ + i) % queue_.size()];
    if (byte == 0) {
      ++i;  // an extended key's scan code, never an Esc
    } else if (byte == platform::keys::kEsc) {
      return true;
    }
  }
  return false;
}

bool ConsoleInput::TakeBreak() {
  const bool requested = break_requested_;
  break_requested_ = false;
  return requested;
}

std::optional<platform::PointerEvent> ConsoleInput::TakePointerEvent() {
  if (pointers_queued_ == 0 || pointers_[pointer_head_].key_bytes_ahead > 0) return std::nullopt;
  const platform::PointerEvent event = pointers_[pointer_head_].event;
  pointer_head_ = (pointer_head_ + 1) % pointers_.size();
  --pointers_queued_;
  return event;
}

std::optional<platform::ScreenSize> ConsoleInput::TakeNewSize() {
  const std::optional<platform::ScreenSize> size = new_size_;
  new_size_.reset();
  return size;
}

bool ConsoleInput::TakeNews() {
  const bool news = news_;
  news_ = false;
  return news;
}

}  // namespace windows
