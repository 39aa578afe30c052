// The PC keyboard's scan codes for its keys by name, with Shift, Ctrl or Alt held: the one
// table behind the terminal's key decoder and every machine whose input names its keys (a
// browser's key names, the Windows console's virtual keys). Where more than one modifier is
// held, Alt wins over Ctrl and Ctrl over Shift, as the PC's keyboard BIOS chose.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The keypad's keys and the function keys; kF1 + n is F(n+1), up to F12.
enum class PcKey : uint8_t {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

// Function key n, 1 to 12.
inline constexpr PcKey FunctionKey(int n) {
  return static_cast<PcKey>(static_cast<int>(PcKey::kF1) + n - 1);
}

struct KeyModifiers {
  bool shift = false, ctrl = false, alt = false;
};

// The scan code the PC sends, after a 0, for the key with these modifiers held.
uint8_t ScanCodeOf(PcKey key, KeyModifiers modifiers);

// The scan code of Alt with the key of the main block that types this character (a letter of
// either case, a digit, or punctuation); empty where the PC has none.
std::optional<uint8_t> AltScanCode(uint8_t character);

}  // namespace platform
