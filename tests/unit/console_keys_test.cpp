// The Windows console's key events as the PC's keyboard bytes: the keys the viewer and its
// line editor act on, the modifiers that change them, and the events that are no key at all.
#include <gtest/gtest.h>

#include <string>

#include "platform/key_codes.h"
#include "platform/windows/console_keys.h"

namespace {

using windows::ConsoleKeyEvent;
namespace vk = windows::vk;
namespace k = platform::keys;

constexpr uint32_t kShift = windows::kShiftPressed, kLeftCtrl = windows::kLeftCtrlPressed,
                   kRightCtrl = windows::kRightCtrlPressed, kLeftAlt = windows::kLeftAltPressed,
                   kRightAlt = windows::kRightAltPressed;
constexpr uint32_t kNumLock = 0x20, kEnhanced = 0x100;  // state bits the table must ignore

// "c" a character byte, "x" an extended key's scan code after 0, "break", or "" for nothing.
std::string Bytes(const ConsoleKeyEvent& event) {
  const platform::NamedKeyBytes bytes = windows::BytesForConsoleKey(event);
  if (bytes.is_break) return "break";
  if (bytes.count == 1) return "c" + std::to_string(bytes.bytes[0]);
  // The leading 0 tells an extended key from a character: Down arrives as 0, 80 and becomes "x80".
  if (bytes.count == 2 && bytes.bytes[0] == 0) return "x" + std::to_string(bytes.bytes[1]);
  // Two bytes without a leading 0, or a count above 2, come out as "?", which no row expects, so a
  // malformed result fails instead of passing as nothing.
  return bytes.count == 0 ? "" : "?";
}

// C and X spell the expected values just as Bytes spells the actual ones, so the formats must
// change together. The byte is written in decimal: C(0x82) is "c130", and C('@') is "c64".
std::string C(int byte) { return "c" + std::to_string(byte); }
std::string X(int scan_code) { return "x" + std::to_string(scan_code); }

// Which field decides depends on the modifiers. With Alt held, a digit or letter is known by its
// key code, so Alt-7 on a layout that types & still gives AltDigit(7), while ] is known by its
// character: the same key 0xDD typing ! gives nothing. Right Alt with left Ctrl counts as neither
// modifier, and @ comes through as itself.
TEST(ConsoleKeys, KeyEventsAsThePcsKeyboardBytes) {
  struct Case {
    const char* what;
    // The fields are, in order, pressed or released, the virtual key code, one UTF-16 unit and the
    // modifier state. One unit cannot hold a character past U+FFFF, so the half 0xD83D gives
    // nothing. A release gives nothing either, unless it is the Alt key's and carries a character:
    // 130 typed on the keypad arrives as é and gives "c130".
    ConsoleKeyEvent event;
    std::string bytes;
  } cases[] = {
      {"Up", {true, vk::kUp, 0, kEnhanced}, X(k::kUp)},
      {"keypad 8 without NumLock", {true, vk::kUp, 0, 0}, X(k::kUp)},
      {"PgDn", {true, vk::kNext, 0, kEnhanced | kNumLock}, X(k::kPgDn)},
      {"Home", {true, vk::kHome, 0, 0}, X(k::kHome)},
      {"End", {true, vk::kEnd, 0, 0}, X(k::kEnd)},
      {"Ctrl-PgUp", {true, vk::kPrior, 0, kLeftCtrl}, X(k::kCtrlPgUp)},
      {"right Ctrl-PgDn", {true, vk::kNext, 0, kRightCtrl}, X(k::kCtrlPgDn)},
      {"Ins", {true, vk::kInsert, 0, 0}, X(k::kIns)},
      {"Del", {true, vk::kDelete, 0, 0}, X(k::kDel)},
      {"Ctrl-Left", {true, vk::kLeft, 0, kLeftCtrl}, X(k::kCtrlLeft)},
      {"Shift-Right keeps the keypad's code", {true, vk::kRight, 0, kShift}, X(k::kRight)},
      {"Alt-Left", {true, vk::kLeft, 0, kLeftAlt}, X(k::kAltLeft)},
      {"F1", {true, vk::kF1, 0, 0}, X(k::kF1)},
      {"Shift-F10", {true, vk::kF1 + 9, 0, kShift}, X(k::kShiftF1 + 9)},
      {"F12", {true, vk::kF12, 0, 0}, X(k::kF12)},
      {"Esc, by its code with no character", {true, vk::kEscape, 0, 0}, C(k::kEsc)},
      {"Enter", {true, vk::kReturn, u'\r', 0}, C(k::kEnter)},
      {"Backspace", {true, vk::kBack, 8, 0}, C(k::kBackspace)},
      {"Tab", {true, vk::kTab, u'\t', 0}, C(k::kTabKey)},
      {"Shift-Tab", {true, vk::kTab, 0, kShift}, X(k::kShiftTab)},
      {"Alt-Backspace", {true, vk::kBack, 0, kLeftAlt}, X(k::kAltBackspace)},
      {"Alt-Enter", {true, vk::kReturn, u'\r', kLeftAlt}, X(k::kAltEnter)},
      {"Alt-1", {true, vk::kDigit0 + 1, u'1', kLeftAlt}, X(k::AltDigit(1))},
      {"Alt-0", {true, vk::kDigit0, u'0', kLeftAlt}, X(k::kAlt0)},
      {"Alt-7 on a layout whose key types &",
       {true, vk::kDigit0 + 7, u'&', kLeftAlt},
       X(k::AltDigit(7))},
      {"Alt-P by the key",
       {true, vk::kLetterA + ('P' - 'A'), u'p', kLeftAlt},
       X(k::kAltLetters['P' - 'A'])},
      {"Alt-]", {true, 0xDD, u']', kLeftAlt}, X(k::kAltRightBracket)},
      {"Alt with a key the PC has none for", {true, 0xDD, u'!', kLeftAlt}, ""},
      {"a letter", {true, vk::kLetterA, u'a', 0}, C('a')},
      {"a capital, CapsLock or Shift", {true, vk::kLetterA, u'A', kShift}, C('A')},
      {"a space", {true, 0x20, u' ', 0}, C(' ')},
      {"an accented letter in code page 437", {true, 0xDE, u'é', 0}, C(0x82)},
      {"a character code page 437 lacks", {true, 0xDE, u'€', 0}, ""},
      {"half of a character past U+FFFF", {true, 0, 0xD83D, 0}, ""},
      {"a keypad digit with NumLock", {true, 0x68, u'8', kNumLock}, C('8')},
      {"Ctrl-C", {true, vk::kLetterA + 2, 3, kLeftCtrl}, "break"},
      {"Ctrl-Break", {true, vk::kCancel, 3, kLeftCtrl}, "break"},
      {"Ctrl-H by the key", {true, vk::kLetterA + 7, 8, kRightCtrl}, C(8)},
      {"Ctrl-2", {true, vk::kDigit0 + 2, 0, kLeftCtrl}, X(k::kCtrlAt)},
      {"AltGr types its character", {true, vk::kDigit0 + 2, u'@', kRightAlt | kLeftCtrl}, C('@')},
      {"Shift alone", {true, 0x10, 0, kShift}, ""},
      {"a key's release", {false, vk::kLetterA, u'a', 0}, ""},
      {"Alt's release after Alt+keypad 1 3 0", {false, vk::kMenu, u'é', 0}, C(0x82)},
      {"Alt's release with nothing typed", {false, vk::kMenu, 0, 0}, ""},
  };
  // EXPECT lets the later rows run after a failed one, and the label tells which row it was.
  for (const Case& c : cases) EXPECT_EQ(Bytes(c.event), c.bytes) << c.what;
}

}  // namespace
