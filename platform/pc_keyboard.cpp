// The scan codes come from key_codes.h, where each is named: Shift leaves the keypad's keys as
// they are, and gives the function keys their own block.
#include "platform/pc_keyboard.h"

#include "platform/key_codes.h"

namespace platform {
namespace {

// Scan codes: plain, Shift, Ctrl, Alt.
struct ScanCodes {
  // The table and FunctionKeyCodes both fill these by position, so a new order here must be made
  // there too.
  uint8_t plain, shift, ctrl, alt;
};

// In the order of PcKey.
constexpr ScanCodes kKeypadCodes[] = {
    {keys::kUp, keys::kUp, keys::kCtrlUp, keys::kAltUp},
    {keys::kDown, keys::kDown, keys::kCtrlDown, keys::kAltDown},
    {keys::kLeft, keys::kLeft, keys::kCtrlLeft, keys::kAltLeft},
    {keys::kRight, keys::kRight, keys::kCtrlRight, keys::kAltRight},
    {keys::kHome, keys::kHome, keys::kCtrlHome, keys::kAltHome},
    {keys::kEnd, keys::kEnd, keys::kCtrlEnd, keys::kAltEnd},
    {keys::kPgUp, keys::kPgUp, keys::kCtrlPgUp, keys::kAltPgUp},
    {keys::kPgDn, keys::kPgDn, keys::kCtrlPgDn, keys::kAltPgDn},
    {keys::kIns, keys::kIns, keys::kCtrlIns, keys::kAltIns},
    {keys::kDel, keys::kDel, keys::kCtrlDel, keys::kAltDel},
};

// number must be 1 to 12, as anything above 11 gets F12's codes.
ScanCodes FunctionKeyCodes(int number) {  // F1 is 1
  if (number <= 10) {
    const auto n = static_cast<uint8_t>(number - 1);
    // F1 to F10 have consecutive codes in each block: F3 is kF1 + 2, kShiftF1 + 2 and so on. The
    // sums are ints, which the braces would not narrow without the casts.
    return {static_cast<uint8_t>(keys::kF1 + n), static_cast<uint8_t>(keys::kShiftF1 + n),
            static_cast<uint8_t>(keys::kCtrlF1 + n), static_cast<uint8_t>(keys::kAltF1 + n)};
  }
  return number == 11 ? ScanCodes{keys::kF11, keys::kShiftF11, keys::kCtrlF11, keys::kAltF11}
                      : ScanCodes{keys::kF12, keys::kShiftF12, keys::kCtrlF12, keys::kAltF12};
}

}  // namespace

uint8_t ScanCodeOf(PcKey key, KeyModifiers modifiers) {
  const int index = static_cast<int>(key);
  const int first_function_key = static_cast<int>(PcKey::kF1);
  // The keypad's keys stand before kF1 in PcKey, so their value is the table's index: kDel, 9, is
  // its last row. kF3 is 12 and kF1 10, which makes function key 3. A key added before kF1 needs
  // its row at the same place.
  const ScanCodes codes = index >= first_function_key
                              ? FunctionKeyCodes(index - first_function_key + 1)
                              : kKeypadCodes[index];
  if (modifiers.alt) return codes.alt;
  if (modifiers.ctrl) return codes.ctrl;
  if (modifiers.shift) return codes.shift;
  return codes.plain;
}

std::optional<uint8_t> AltScanCode(uint8_t character) {
  // Both cases share an entry: 'c' and 'C' read kAltLetters[2].
  if (character >= 'a' && character <= 'z') return keys::kAltLetters[character - 'a'];
  if (character >= 'A' && character <= 'Z') return keys::kAltLetters[character - 'A'];
  // '0' is left to the switch, so AltDigit gets only 1 to 9 here.
  if (character >= '1' && character <= '9') return keys::AltDigit(character - '0');
  switch (character) {
    case '0':
      return keys::kAlt0;
    case '-':
      return keys::kAltMinus;
    case '=':
      return keys::kAltEquals;
    case '[':
      return keys::kAltLeftBracket;
    case ']':
      return keys::kAltRightBracket;
    case ';':
      return keys::kAltSemicolon;
    case '\'':
      return keys::kAltQuote;
    case '`':
      return keys::kAltBackquote;
    case '\\':
      return keys::kAltBackslash;
    case ',':
      return keys::kAltComma;
    case '.':
      return keys::kAltPeriod;
    case '/':
      return keys::kAltSlash;
    // Shifted punctuation such as '+' or '?' ends here, as do control codes.
    default:
      return std::nullopt;
  }
}

}  // namespace platform
