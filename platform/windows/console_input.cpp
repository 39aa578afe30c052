/*
 * Sorts console events into state that the program collects later. Keys and pointer events go into
 * one shared buffer, while a break and a new size each wait in a single slot that its Take method
 * empties. Mouse records report which buttons are held, so presses and releases are found by
 * comparing with the previous record. Pointer events and sizes also raise news_, which keys and
 * breaks do not.
 */
#include "platform/windows/console_input.h"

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
  keys_.PushKey(bytes.bytes, static_cast<std::size_t>(bytes.count));
}

void ConsoleInput::TakeMouse(const ConsoleMouseEvent& event) {
  using platform::PointerAction;
  if (event.flags & kMouseWheeled) {
    // The cast keeps the sign: a high word of 0xFF88 is -120, a turn down.
    const auto turn = static_cast<int16_t>(event.buttons >> 16);  // away from the reader: up
    if (turn != 0)
      QueuePointer(turn > 0 ? PointerAction::kWheelUp : PointerAction::kWheelDown, 0, event);
    return;
  }
  if (event.flags & kMouseHorizontalWheeled) return;
  const uint32_t held = event.buttons & (kLeftButton | kMiddleButton | kRightButton);
  // A move that also changes the buttons falls through to the comparison below, so its press or
  // release is not lost.
  if ((event.flags & kMouseMoved) && held == buttons_held_) {
    for (std::size_t button = 0; button < kButtonBits.size(); ++button) {
      if (held & kButtonBits[button]) {
        QueuePointer(PointerAction::kDrag, static_cast<uint8_t>(button), event);
        // One drag per move: with several buttons held, the first in kButtonBits order is named.
        break;
      }
    }
    return;  // a move with no button held is no event the program reads
  }
  // Going from left held to right held queues the left release, then the right press.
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
  // A size not yet taken is overwritten, so the program gets just the latest.
  new_size_ = window;
  news_ = true;
}

void ConsoleInput::QueuePointer(platform::PointerAction action, uint8_t button,
                                const ConsoleMouseEvent& at) {
  news_ = true;
  // Console cells count from 0, pointer events from 1.
  keys_.PushPointer({action, button, at.column + 1, at.row + 1});
}

bool ConsoleInput::TakeBreak() {
  const bool requested = break_requested_;
  break_requested_ = false;
  return requested;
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
