// Keys by name, as the browser names them, to the PC's keyboard bytes.
#include "platform/named_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"

namespace {

namespace keys = platform::keys;

// Runs BytesForNamedKey over a table of key names, codes and modifiers and compares the bytes it
// gives with those expected. BytesOf turns the counted array of a result into a vector, so that
// one comparison checks length and contents together. The break request has a test of its own,
// since it comes back as a flag with no bytes.
struct Case {
  std::string key, code;
  platform::KeyModifiers modifiers;
  std::vector<uint8_t> bytes;  // empty: no key
};

std::vector<uint8_t> BytesOf(const platform::NamedKeyBytes& named) {
  return std::vector<uint8_t>(named.bytes, named.bytes + named.count);
}

TEST(NamedKeys, GiveThePcsBytes) {
  // The flags are set by position: shift, ctrl, alt.
  const platform::KeyModifiers none, shift{true, false, false}, ctrl{false, true, false},
      alt{false, false, true};
  // An extended key gives two bytes, a 0 and then its scan code; Shift-F10 is the Shift-F1 code
  // plus 9. With Alt a digit goes by its code, so "¡" from Digit1 still gives Alt-1.
  const Case cases[] = {
      {"ArrowDown", "ArrowDown", none, {0, keys::kDown}},
      {"PageDown", "PageDown", ctrl, {0, keys::kCtrlPgDn}},
      {"PageUp", "PageUp", ctrl, {0, keys::kCtrlPgUp}},
      {"Home", "Home", shift, {0, keys::kHome}},  // Shift leaves the keypad as it is
      {"End", "End", alt, {0, keys::kAltEnd}},
      {"F1", "F1", none, {0, keys::kF1}},
      {"F10", "F10", shift, {0, keys::kShiftF1 + 9}},
      {"F12", "F12", alt, {0, keys::kAltF12}},
      {"F13", "F13", none, {}},
      {"F01", "F1", none, {}},
      {"1", "Digit1", alt, {0, keys::AltDigit(1)}},
      {"¡", "Digit1", alt, {0, keys::AltDigit(1)}},  // what a Mac's Option-1 types
      {"0", "Digit0", alt, {0, keys::kAlt0}},
      {"7", "Digit7", none, {'7'}},
      {"f", "KeyF", none, {'f'}},
      {"F", "KeyF", shift, {'F'}},
      {"é", "KeyE", none, {0x82}},  // code page 437's é
      {"€", "KeyE", alt, {}},
      {"€", "KeyE", none, {}},  // no code page 437 form
      {"Escape", "Escape", none, {keys::kEsc}},
      {"Enter", "Enter", none, {keys::kEnter}},
      {"Backspace", "Backspace", none, {keys::kBackspace}},
      {"Tab", "Tab", shift, {0, 15}},
      {"a", "KeyA", ctrl, {1}},
      {"Shift", "ShiftLeft", shift, {}},
      {"Dead", "BracketLeft", none, {}},
      {"ab", "KeyA", none, {}},
  };
  for (const Case& c : cases) {
    const platform::NamedKeyBytes named = platform::BytesForNamedKey(c.key, c.code, c.modifiers);
    EXPECT_EQ(BytesOf(named), c.bytes) << c.key << " " << c.code;
    EXPECT_FALSE(named.is_break) << c.key;
  }
}

// Ctrl-A gives the byte 1, but Ctrl-C gives no byte at all, only the flag.
TEST(NamedKeys, CtrlCAndCtrlBreakAreTheBreakRequest) {
  const platform::KeyModifiers ctrl{false, true, false};
  for (const auto& [key, code] : {std::pair{"c", "KeyC"}, {"Cancel", "Pause"}}) {
    const platform::NamedKeyBytes named = platform::BytesForNamedKey(key, code, ctrl);
    EXPECT_TRUE(named.is_break) << key;
    EXPECT_EQ(named.count, 0) << key;
  }
  // The same code without Ctrl, under its plain name, must not ask for a break.
  EXPECT_FALSE(platform::BytesForNamedKey("Pause", "Pause", {}).is_break);
}

}  // namespace
