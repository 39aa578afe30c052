// What the console's input events leave for the program: key bytes in the PC's keyboard
// buffer (platform/key_buffer.h), pointer events beside them, the break request, and the window's
// new size. Pure: the console machine hands it each event it reads, and the unit tests hand it
// recorded ones.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/key_buffer.h"
#include "platform/machine.h"
#include "platform/windows/console_keys.h"

namespace windows {

// The console's mouse button bits and event flags (MOUSE_EVENT_RECORD).
inline constexpr uint32_t kLeftButton = 0x0001, kRightButton = 0x0002, kMiddleButton = 0x0004;
inline constexpr uint32_t kMouseMoved = 0x0001, kDoubleClick = 0x0002, kMouseWheeled = 0x0004,
                          kMouseHorizontalWheeled = 0x0008;

// One mouse event, its cell counted from 0 at the window's top left.
struct ConsoleMouseEvent {
  int column = 0, row = 0;
  uint32_t buttons = 0;  // the buttons held; the wheel's turn in the high word (signed)
  uint32_t flags = 0;
};

class ConsoleInput {
 public:
  explicit ConsoleInput(platform::ScreenSize window) : window_(window) {}

  void TakeKey(const ConsoleKeyEvent& event);
  void TakeMouse(const ConsoleMouseEvent& event);
  // The window's size as it is now: a size event, or the check at the key loop's turn. A size
  // that differs from the last is a new size for the program; report_always makes any so.
  void TakeWindowSize(platform::ScreenSize window, bool report_always = false);
  void TakeBreakRequest() { break_requested_ = true; }

  bool HasKeyByte() const { return keys_.HasKeyByte(); }
  uint8_t PopKeyByte() { return keys_.PopKeyByte(); }  // drops the pointer events before it
  bool EscQueued() const { return keys_.EscQueued(); }
  bool TakeBreak();
  std::optional<platform::PointerEvent> TakePointerEvent() { return keys_.TakePointerEvent(); }
  std::optional<platform::ScreenSize> TakeNewSize();
  platform::ScreenSize Window() const { return window_; }
  // Whether a pointer event or a size came since the last call: each ends an idle wait.
  bool TakeNews();
  bool BreakRequested() const { return break_requested_; }

 private:
  void QueuePointer(platform::PointerAction action, uint8_t button, const ConsoleMouseEvent& at);

  platform::KeyBuffer keys_;
  bool break_requested_ = false;
  uint32_t buttons_held_ = 0;
  platform::ScreenSize window_;
  std::optional<platform::ScreenSize> new_size_;
  bool news_ = false;
};

}  // namespace windows
