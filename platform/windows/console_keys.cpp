// The keypad's and the function keys' scan codes come from the one keyboard table
// (pc_keyboard.h); Esc, Enter, Backspace and Tab are taken by their codes, since the console
// types no character or a layout's own for some of them.
#include "platform/windows/console_keys.h"

#include <array>
#include <optional>

#include "platform/code_page_437.h"
#include "platform/key_codes.h"
#include "platform/pc_keyboard.h"

namespace windows {
namespace {

namespace k = platform::keys;
using platform::NamedKeyBytes;
using platform::PcKey;

NamedKeyBytes Character(uint8_t byte) { return {1, {byte, 0}, false}; }
NamedKeyBytes Extended(uint8_t scan_code) { return {2, {0, scan_code}, false}; }
constexpr NamedKeyBytes kBreak{0, {0, 0}, true};

struct KeypadKey {
  uint16_t virtual_key;
  PcKey key;
};

constexpr std::array<KeypadKey, 10> kKeypad = {{
    {vk::kHome, PcKey::kHome},
    {vk::kUp, PcKey::kUp},
    {vk::kPrior, PcKey::kPgUp},
    {vk::kLeft, PcKey::kLeft},
    {vk::kRight, PcKey::kRight},
    {vk::kEnd, PcKey::kEnd},
    {vk::kDown, PcKey::kDown},
    {vk::kNext, PcKey::kPgDn},
    {vk::kInsert, PcKey::kIns},
    {vk::kDelete, PcKey::kDel},
}};

platform::KeyModifiers ModifiersOf(uint32_t state) {
  return {(state & kShiftPressed) != 0, (state & (kLeftCtrlPressed | kRightCtrlPressed)) != 0,
          (state & (kLeftAltPressed | kRightAltPressed)) != 0};
}

// The character's byte in code page 437; surrogates (half of a character past U+FFFF, which
// the table holds none of) and characters it lacks are no byte.
std::optional<uint8_t> Cp437Byte(char16_t character) {
  if (character == 0 || (character >= 0xD800 && character <= 0xDFFF)) return std::nullopt;
  return platform::Cp437ByteOf(character);
}

}  // namespace

NamedKeyBytes BytesForConsoleKey(const ConsoleKeyEvent& event) {
  const platform::KeyModifiers modifiers = ModifiersOf(event.control_state);
  const uint16_t code = event.virtual_key;
  if (!event.key_down) {
    // Alt held while digits are typed on the numeric keypad types a character on Alt's release.
    if (code != vk::kMenu) return {};
    const std::optional<uint8_t> byte = Cp437Byte(event.character);
    return byte ? Character(*byte) : NamedKeyBytes{};
  }
  for (const KeypadKey& entry : kKeypad) {
    if (code == entry.virtual_key) return Extended(platform::ScanCodeOf(entry.key, modifiers));
  }
  if (code >= vk::kF1 && code <= vk::kF12)
    return Extended(platform::ScanCodeOf(platform::FunctionKey(code - vk::kF1 + 1), modifiers));
  if (code == vk::kCancel) return kBreak;
  // AltGr is Right Alt with Left Ctrl: where it types a character, the character is the key.
  const bool alt_gr = (event.control_state & kRightAltPressed) != 0 &&
                      (event.control_state & kLeftCtrlPressed) != 0 && event.character >= 0x20;
  if (modifiers.alt && !alt_gr) {
    if (code == vk::kReturn) return Extended(k::kAltEnter);
    if (code == vk::kBack) return Extended(k::kAltBackspace);
    if (code == vk::kTab) return Extended(k::kAltTab);
    // Alt with a digit or a letter by the key, whatever character the layout gives it.
    if (code >= vk::kDigit0 && code <= vk::kDigit0 + 9)
      return Extended(code == vk::kDigit0 ? k::kAlt0 : k::AltDigit(code - vk::kDigit0));
    if (code >= vk::kLetterA && code <= vk::kLetterZ)
      return Extended(k::kAltLetters[code - vk::kLetterA]);
    const std::optional<uint8_t> byte = Cp437Byte(event.character);
    const std::optional<uint8_t> scan_code = byte ? platform::AltScanCode(*byte) : std::nullopt;
    return scan_code ? Extended(*scan_code) : NamedKeyBytes{};
  }
  if (code == vk::kEscape) return Character(k::kEsc);
  if (code == vk::kReturn) return Character(k::kEnter);
  if (code == vk::kBack) return Character(k::kBackspace);
  if (code == vk::kTab) return modifiers.shift ? Extended(k::kShiftTab) : Character(k::kTabKey);
  // Ctrl with a letter key: its control character, by the key as Alt takes it.
  if (modifiers.ctrl && !alt_gr) {
    if (code == vk::kLetterA + ('C' - 'A')) return kBreak;
    if (code >= vk::kLetterA && code <= vk::kLetterZ)
      return Character(static_cast<uint8_t>(code - vk::kLetterA + 1));
    if (code == vk::kDigit0 + 2) return Extended(k::kCtrlAt);
  }
  const std::optional<uint8_t> byte = Cp437Byte(event.character);
  return byte ? Character(*byte) : NamedKeyBytes{};
}

}  // namespace windows
