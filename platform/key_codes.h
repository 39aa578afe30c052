// The keyboard bytes of the PC by name: the characters the program acts on, and the scan
// codes that follow a 0 for an extended key. The terminal's decoder produces them, the
// console and the viewer act on them, and the tests type them.
#pragma once

#include <array>
#include <cstdint>

namespace platform::keys {

// Characters.
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTabKey = 9;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEsc = 27;
inline constexpr uint8_t kSpace = 32;

// Scan codes of the keypad's keys: plain, then with Ctrl and with Alt (Shift leaves them as
// they are).
inline constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                         kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlPgDn = 118,
                         kCtrlHome = 119, kCtrlPgUp = 132, kCtrlUp = 141, kCtrlDown = 145,
                         kCtrlIns = 146, kCtrlDel = 147;
inline constexpr uint8_t kAltHome = 151, kAltUp = 152, kAltPgUp = 153, kAltLeft = 155,
                         kAltRight = 157, kAltEnd = 159, kAltDown = 160, kAltPgDn = 161,
                         kAltIns = 162, kAltDel = 163;

// Function keys: F1..F10 and their Shift, Ctrl and Alt forms run in blocks of ten; F11 and
// F12 lie apart.
inline constexpr uint8_t kF1 = 59, kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;
inline constexpr uint8_t kF11 = 133, kF12 = 134, kShiftF11 = 135, kShiftF12 = 136, kCtrlF11 = 137,
                         kCtrlF12 = 138, kAltF11 = 139, kAltF12 = 140;

// Alt with the digits of the top row: Alt-1..Alt-9 in order, then Alt-0.
inline constexpr uint8_t kAlt1 = 120, kAlt0 = 129;
inline constexpr uint8_t kAltEnter = 28;
inline constexpr uint8_t kShiftTab = 15, kAltTab = 165, kAltBackspace = 14;

// Alt with the letters: the scan codes of the keys A to Z.
inline constexpr std::array<uint8_t, 26> kAltLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                        36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                        31, 20, 22, 47, 17, 45, 21, 44};
// Alt with the punctuation keys of the main block.
inline constexpr uint8_t kAltMinus = 130, kAltEquals = 131, kAltLeftBracket = 26,
                         kAltRightBracket = 27, kAltSemicolon = 39, kAltQuote = 40,
                         kAltBackquote = 41, kAltBackslash = 43, kAltComma = 51, kAltPeriod = 52,
                         kAltSlash = 53;
inline constexpr uint8_t kCtrlAt = 3;  // Ctrl-@, the character 0, which the PC sends extended

// Alt-n for a digit n of 1..9.
inline constexpr uint8_t AltDigit(int n) { return static_cast<uint8_t>(kAlt1 + n - 1); }

}  // namespace platform::keys
