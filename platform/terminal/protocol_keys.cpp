// The protocol's keys as the bytes of xterm's keys. The modifiers are 1 + the sum of Shift 1,
// Alt 2, Ctrl 4, Super 8, Hyper 16, Meta 32, Caps Lock 64 and Num Lock 128; the lock states
// do not change a key. A sub-parameter after ':' gives alternate key codes (after the code)
// or the event (after the modifiers: 1 press, 2 repeat, 3 release).
#include "platform/terminal/protocol_keys.h"

#include <array>
#include <optional>
#include <string_view>

#include "platform/utf8.h"

namespace terminal {
namespace {

constexpr unsigned kShift = 1, kAlt = 2, kCtrl = 4, kUnusedModifiers = 8 | 16 | 32,
                   kLocks = 64 | 128;

struct Fields {
  unsigned code = 0;
  unsigned modifiers = 0;  // the bits, without the 1 added
  unsigned event = 1;
};

// Reads up to the end or to a separator; false on anything but digits.
bool ReadNumber(std::string_view& text, unsigned& value) {
  std::size_t i = 0;
  value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    if (value > 10000000) return false;
    value = value * 10 + static_cast<unsigned>(text[i++] - '0');
  }
  text.remove_prefix(i);
  return i > 0;
}

std::optional<Fields> ReadFields(std::string_view text) {
  Fields fields;
  if (!ReadNumber(text, fields.code)) return std::nullopt;
  while (!text.empty() && text[0] == ':') {  // alternate key codes
    text.remove_prefix(1);
    unsigned ignored = 0;
    ReadNumber(text, ignored);
  }
  if (text.empty()) return fields;
  if (text[0] != ';') return std::nullopt;
  text.remove_prefix(1);
  unsigned modifiers = 1;
  if (!text.empty() && text[0] != ';' && !ReadNumber(text, modifiers)) return std::nullopt;
  if (modifiers < 1) return std::nullopt;
  fields.modifiers = (modifiers - 1) & ~kLocks;
  if (!text.empty() && text[0] == ':') {
    text.remove_prefix(1);
    if (!ReadNumber(text, fields.event)) return std::nullopt;
  }
  return fields;  // a third field (the key's text) adds nothing to the key
}

struct LegacyKeyBytes {
  std::array<uint8_t, 16> bytes{};
  std::size_t length = 0;
};

struct Builder {
  LegacyKeyBytes result;
  void Add(uint8_t byte) {
    if (result.length < result.bytes.size()) result.bytes[result.length++] = byte;
  }
  void Add(std::string_view text) {
    for (char c : text) Add(static_cast<uint8_t>(c));
  }
  void AddNumber(unsigned value) {
    if (value >= 10) AddNumber(value / 10);
    Add(static_cast<uint8_t>('0' + value % 10));
  }
};

// The keypad's navigation keys, in the protocol's order from KP_LEFT (57417): xterm's final
// bytes, or the number before "~".
struct Navigation {
  char final_byte;
  unsigned number;
};
constexpr Navigation kKeypadNavigation[] = {
    {'D', 0}, {'C', 0}, {'A', 0}, {'B', 0}, {'~', 5},
    {'~', 6}, {'H', 0}, {'F', 0}, {'~', 2}, {'~', 3},
};
constexpr unsigned kKeypadZero = 57399, kKeypadLeft = 57417, kKeypadBegin = 57427;

// xterm's sequence for a navigation key with its modifiers ("ESC [ 1 ; 5 A", "ESC [ 5 ~").
LegacyKeyBytes NavigationBytes(const Navigation& key, unsigned modifiers) {
  Builder out;
  out.Add("\x1b[");
  if (key.final_byte == '~') {
    out.AddNumber(key.number);
  } else if (modifiers != 0) {
    out.Add('1');
  }
  if (modifiers != 0) {
    out.Add(';');
    out.AddNumber(modifiers + 1);
  }
  out.Add(static_cast<uint8_t>(key.final_byte));
  return out.result;
}

// The character the keypad's other keys type: digits, operators, Enter.
std::optional<char32_t> KeypadCharacter(unsigned code) {
  static constexpr char kKeys[] = "0123456789./*-+\r=,";
  if (code < kKeypadZero || code >= kKeypadZero + sizeof kKeys - 1) return std::nullopt;
  return static_cast<char32_t>(kKeys[code - kKeypadZero]);
}

// The control character Ctrl gives with a key, as xterm sends it.
std::optional<uint8_t> ControlByte(char32_t key) {
  if (key >= 'a' && key <= 'z') return static_cast<uint8_t>(key - 'a' + 1);
  switch (key) {
    case '@':
    case ' ':
    case '2':
      return 0;
    case '[':
    case '3':
    case 27:
      return 27;
    case '\\':
    case '4':
      return 28;
    case ']':
    case '5':
      return 29;
    case '^':
    case '6':
      return 30;
    case '_':
    case '7':
    case '/':
      return 31;
    case '?':
    case '8':
      return 127;
    case 13:
      return 13;
    case 9:
      return 9;
    case 127:
      return 8;  // Ctrl-Backspace
    default:
      return std::nullopt;
  }
}

void AddCharacter(Builder& out, char32_t character) {
  if (character < 0x80) {
    out.Add(static_cast<uint8_t>(character));
    return;
  }
  std::string utf8;
  platform::AppendUtf8(utf8, character);
  out.Add(utf8);
}

LegacyKeyBytes LegacyBytes(const uint8_t* parameters, std::size_t length) {
  const std::optional<Fields> fields =
      ReadFields(std::string_view(reinterpret_cast<const char*>(parameters), length));
  if (!fields || fields->event == 3 || (fields->modifiers & kUnusedModifiers) != 0) return {};
  const unsigned modifiers = fields->modifiers;
  if (fields->code >= kKeypadLeft && fields->code < kKeypadBegin) {
    return NavigationBytes(kKeypadNavigation[fields->code - kKeypadLeft], modifiers);
  }
  char32_t key = static_cast<char32_t>(fields->code);
  if (auto keypad = KeypadCharacter(fields->code)) key = *keypad;
  // Surrogates, the protocol's own codes for keys no PC has (F13 on, media keys, lone
  // modifiers), and control codes that are no key of their own.
  if ((key >= 0xD800 && key <= 0xF8FF) || key > 0x10FFFF) return {};
  if (key < 0x20 && key != 9 && key != 13 && key != 27) return {};
  const bool shift = (modifiers & kShift) != 0, alt = (modifiers & kAlt) != 0,
             ctrl = (modifiers & kCtrl) != 0;
  Builder out;
  if (ctrl && alt) return {};
  if (ctrl) {
    const std::optional<uint8_t> control = ControlByte(key);
    if (!control) return {};
    out.Add(*control);
    return out.result;
  }
  if (shift && key >= 'a' && key <= 'z') key = key - 'a' + 'A';
  // Without the key's shifted form (a later level of the protocol) Shift-Alt-1 is no Alt-1:
  // ignored, as its "Esc !" is without the protocol.
  if (shift && alt && key >= 0x20 && !(key >= 'A' && key <= 'Z')) return {};
  if (shift && !alt && key == 9) {
    out.Add("\x1b[Z");  // Shift-Tab
    return out.result;
  }
  if (alt) out.Add(0x1B);
  AddCharacter(out, key);
  return out.result;
}

}  // namespace

DecodedKeys DecodeProtocolKey(const uint8_t* parameters, std::size_t length) {
  const LegacyKeyBytes legacy = LegacyBytes(parameters, length);
  KeyDecoder decoder;
  decoder.utf8 = true;  // the bytes built spell a character in UTF-8 (AddCharacter)
  DecodedKeys out;
  auto take = [&out](const DecodedKeys& keys) {
    for (std::size_t i = 0; i < keys.count; ++i) out.Add(keys.keys[i]);
  };
  for (std::size_t i = 0; i < legacy.length; ++i) take(FeedKeyByte(decoder, legacy.bytes[i], 0));
  if (HasPendingKeyBytes(decoder)) take(SettleKeys(decoder, KeyDeadline(decoder)));
  return out;
}

}  // namespace terminal
