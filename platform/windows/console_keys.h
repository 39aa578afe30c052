// The Windows console's key events as the PC's keyboard bytes: the virtual-key code says which
// key it is, the control-key state which modifiers are held, and the character what the
// keyboard layout types with them. Pure, so that it is tested where no console is.
#pragma once

#include <cstdint>

#include "platform/named_keys.h"

namespace windows {

// The console's control-key state bits (KEY_EVENT_RECORD's dwControlKeyState).
inline constexpr uint32_t kRightAltPressed = 0x0001, kLeftAltPressed = 0x0002,
                          kRightCtrlPressed = 0x0004, kLeftCtrlPressed = 0x0008,
                          kShiftPressed = 0x0010;

// Virtual-key codes of the keys the table knows by code.
namespace vk {
inline constexpr uint16_t kCancel = 0x03;  // Ctrl-Break
inline constexpr uint16_t kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kMenu = 0x12, kEscape = 0x1B,
                          kPrior = 0x21, kNext = 0x22, kEnd = 0x23, kHome = 0x24, kLeft = 0x25,
                          kUp = 0x26, kRight = 0x27, kDown = 0x28, kInsert = 0x2D, kDelete = 0x2E,
                          kF1 = 0x70, kF12 = 0x7B;
inline constexpr uint16_t kDigit0 = 0x30, kLetterA = 0x41, kLetterZ = 0x5A;
}  // namespace vk

// One key event as the console reports it.
struct ConsoleKeyEvent {
  bool key_down = true;
  uint16_t virtual_key = 0;
  char16_t character = 0;  // UTF-16; 0 where the key types none
  uint32_t control_state = 0;
};

// The bytes the PC's keyboard gives for the event: none for a key's release (except Alt's
// release that ends a character typed on the numeric keypad), a modifier alone, or a character
// code page 437 does not hold; Ctrl-C and Ctrl-Break are the break request.
platform::NamedKeyBytes BytesForConsoleKey(const ConsoleKeyEvent& event);

}  // namespace windows
