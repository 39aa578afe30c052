// The names are the browser's (the UI Events KeyboardEvent key and code values). The keypad
// and function keys take their scan codes from key_codes.h; Shift leaves the keypad as it is.
#include "platform/named_keys.h"

#include <array>
#include <optional>

#include "platform/code_page_437.h"
#include "platform/key_codes.h"
#include "platform/utf8.h"

namespace platform {
namespace {

namespace k = keys;

struct KeypadKey {
  std::string_view name;
  uint8_t plain, ctrl, alt;
};

constexpr std::array<KeypadKey, 10> kKeypad = {{
    {"Home", k::kHome, k::kCtrlHome, k::kAltHome},
    {"ArrowUp", k::kUp, k::kCtrlUp, k::kAltUp},
    {"PageUp", k::kPgUp, k::kCtrlPgUp, k::kAltPgUp},
    {"ArrowLeft", k::kLeft, k::kCtrlLeft, k::kAltLeft},
    {"ArrowRight", k::kRight, k::kCtrlRight, k::kAltRight},
    {"End", k::kEnd, k::kCtrlEnd, k::kAltEnd},
    {"ArrowDown", k::kDown, k::kCtrlDown, k::kAltDown},
    {"PageDown", k::kPgDn, k::kCtrlPgDn, k::kAltPgDn},
    {"Insert", k::kIns, k::kCtrlIns, k::kAltIns},
    {"Delete", k::kDel, k::kCtrlDel, k::kAltDel},
}};

constexpr uint8_t kShiftTab = 15;  // the scan code of Tab, sent extended with Shift

NamedKeyBytes Character(uint8_t byte) { return {1, {byte, 0}, false}; }
NamedKeyBytes Extended(uint8_t scan_code) { return {2, {0, scan_code}, false}; }

// F1..F12 with their Shift, Ctrl and Alt forms; 0 when the name is no function key.
uint8_t FunctionKeyScanCode(std::string_view key, KeyModifiers modifiers) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int n = 0;
  for (const char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 12 || (key.size() == 3 && key[1] == '0')) return 0;
  if (n <= 10) {
    const uint8_t base = modifiers.alt     ? k::kAltF1
                         : modifiers.ctrl  ? k::kCtrlF1
                         : modifiers.shift ? k::kShiftF1
                                           : k::kF1;
    return static_cast<uint8_t>(base + n - 1);
  }
  const uint8_t base = modifiers.alt     ? k::kAltF11
                       : modifiers.ctrl  ? k::kCtrlF11
                       : modifiers.shift ? k::kShiftF11
                                         : k::kF11;
  return static_cast<uint8_t>(base + n - 11);
}

}  // namespace

NamedKeyBytes BytesForNamedKey(std::string_view key, std::string_view code,
                               KeyModifiers modifiers) {
  for (const KeypadKey& entry : kKeypad) {
    if (key == entry.name)
      return Extended(modifiers.alt ? entry.alt : modifiers.ctrl ? entry.ctrl : entry.plain);
  }
  if (const uint8_t scan_code = FunctionKeyScanCode(key, modifiers)) return Extended(scan_code);
  if (key == "Cancel" || key == "Pause") {  // Ctrl-Break; a plain Pause is no key to the PC
    return modifiers.ctrl ? NamedKeyBytes{0, {0, 0}, true} : NamedKeyBytes{};
  }
  // Alt with a digit of the top row, whatever character the layout gives it.
  if (modifiers.alt && code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' &&
      code[5] <= '9') {
    return Extended(code[5] == '0' ? k::kAlt0 : k::AltDigit(code[5] - '0'));
  }
  if (modifiers.alt && key == "Enter") return Extended(k::kAltEnter);
  if (key == "Escape") return Character(k::kEsc);
  if (key == "Enter") return Character(k::kEnter);
  if (key == "Backspace") return Character(k::kBackspace);
  if (key == "Tab") return modifiers.shift ? Extended(kShiftTab) : Character(k::kTabKey);
  if (modifiers.alt) return {};
  // Ctrl with a letter: its control character, Ctrl-C the break request.
  if (modifiers.ctrl) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
      if (code[3] == 'C') return {0, {0, 0}, true};
      return Character(static_cast<uint8_t>(code[3] - 'A' + 1));
    }
    if (key == "@" || code == "Digit2") return Extended(k::kCtrlAt);
    return {};
  }
  // The text of one character, or nothing.
  const std::optional<platform::Utf8Char> character =
      DecodeUtf8(key, 0, platform::Utf8Check::kStrict);
  if (!character || character->length != key.size()) return {};
  const std::optional<uint8_t> byte = Cp437ByteOf(character->code);
  return byte ? Character(*byte) : NamedKeyBytes{};
}

}  // namespace platform
