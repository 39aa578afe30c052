// The PC keyboard's scan codes by key name, as every machine whose input names its keys takes
// them: the modifier that wins, Shift on the keypad, and the edges of the function-key blocks.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/named_keys.h"
#include "platform/pc_keyboard.h"

namespace {

using platform::FunctionKey;
using platform::KeyModifiers;
using platform::PcKey;

TEST(PcKeyboard, ScanCodeOfANamedKeyWithItsModifiers) {
  struct Case {
    PcKey key;
    KeyModifiers modifiers;
    int scan_code;
  } cases[] = {
      {PcKey::kUp, {}, 72},
      {PcKey::kUp, {.shift = true}, 72},  // Shift leaves the keypad as it is
      {PcKey::kPgDn, {.ctrl = true}, 118},
      {PcKey::kDel, {.ctrl = true, .alt = true}, 163},  // Alt wins
      {PcKey::kF1, {}, 59},
      {FunctionKey(10), {.shift = true}, 93},
      {FunctionKey(10), {.shift = true, .ctrl = true}, 103},  // Ctrl wins over Shift
      {FunctionKey(10), {.alt = true}, 113},
      {PcKey::kF11, {}, 133},
      {PcKey::kF11, {.ctrl = true}, 137},
      {PcKey::kF12, {.alt = true}, 140},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ScanCodeOf(c.key, c.modifiers), c.scan_code)
        << static_cast<int>(c.key) << " " << c.modifiers.shift << c.modifiers.ctrl
        << c.modifiers.alt;
  }
}

TEST(PcKeyboard, AltWithTheMainBlocksKeys) {
  struct Case {
    char character;
    std::optional<int> scan_code;
  } cases[] = {{'q', 16},  {'Q', 16},  {'a', 30},           {'z', 44},          {'m', 50},
               {'1', 120}, {'9', 128}, {'0', 129},          {'-', 130},         {'=', 131},
               {'/', 53},  {'`', 41},  {' ', std::nullopt}, {'!', std::nullopt}};
  for (const Case& c : cases) {
    const std::optional<uint8_t> code = platform::AltScanCode(static_cast<uint8_t>(c.character));
    EXPECT_EQ(code ? std::optional<int>(*code) : std::nullopt, c.scan_code) << c.character;
  }
}

// A machine whose input names its keys gets the same scan codes by name.
TEST(PcKeyboard, KeysByTheBrowsersNames) {
  struct Case {
    std::string_view key;
    KeyModifiers modifiers;
    int count, scan_code;
  } cases[] = {
      {"ArrowDown", {}, 2, 80},
      {"PageUp", {.ctrl = true}, 2, 132},
      {"Home", {.shift = true}, 2, 71},
      {"F1", {}, 2, 59},
      {"F10", {.alt = true}, 2, 113},
      {"F12", {.shift = true}, 2, 136},
      {"Tab", {.shift = true}, 2, 15},
      {"F13", {}, 0, 0},
      {"F01", {}, 0, 0},
      {"F0", {}, 0, 0},
  };
  for (const Case& c : cases) {
    const platform::NamedKeyBytes bytes = platform::BytesForNamedKey(c.key, "", c.modifiers);
    EXPECT_EQ(bytes.count, c.count) << c.key;
    if (c.count == 2) {
      EXPECT_EQ(bytes.bytes[0], 0) << c.key;
      EXPECT_EQ(bytes.bytes[1], c.scan_code) << c.key;
    }
  }
}

}  // namespace
