// The names are the browser's (the UI Events KeyboardEvent key and code values). The keypad
// and function keys take their scan codes from pc_keyboard.h, as the terminal's keys do.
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
  PcKey key;
};

constexpr std::array<KeypadKey, 10> kKeypad = {{
    {"Home", PcKey::kHome},
    {"ArrowUp", PcKey::kUp},
    {"PageUp", PcKey::kPgUp},
    {"ArrowLeft", PcKey::kLeft},
    {"ArrowRight", PcKey::kRight},
    {"End", PcKey::kEnd},
    {"ArrowDown", PcKey::kDown},
    {"PageDown", PcKey::kPgDn},
    {"Insert", PcKey::kIns},
    {"Delete", PcKey::kDel},
}};

NamedKeyBytes Character(uint8_t byte) { return {1, {byte, 0}, false}; }
NamedKeyBytes Extended(uint8_t scan_code) { return {2, {0, scan_code}, false}; }

// F1..F12; empty when the name is no function key.
std::optional<PcKey> FunctionKeyNamed(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
  int n = 0;
  for (const char c : key.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 12 || (key.size() == 3 && key[1] == '0')) return std::nullopt;
  return FunctionKey(n);
}

}  // namespace

NamedKeyBytes BytesForNamedKey(std::string_view key, std::string_view code,
                               KeyModifiers modifiers) {
  for (const KeypadKey& entry : kKeypad) {
    if (key == entry.name) return Extended(ScanCodeOf(entry.key, modifiers));
  }
  if (const auto function_key = FunctionKeyNamed(key))
    return Extended(ScanCodeOf(*function_key, modifiers));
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
  if (key == "Tab") return modifiers.shift ? Extended(k::kShiftTab) : Character(k::kTabKey);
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
