// Reads the numbers the reader types, in 64 bits so that a value just outside signed 32 bits
// is seen and refused rather than wrapped into range; writes numbers digit by digit, without
// the C library's formatting, as the line counter writes one at every key.
#include "console/number_text.h"

#include <algorithm>

namespace console {
namespace {

// The largest magnitude a signed 32-bit number takes (that of its lowest value).
constexpr int64_t kLimit = int64_t{1} << 31;

int DigitValue(char character, int base) {
  int value = -1;
  if (character >= '0' && character <= '9') value = character - '0';
  if (character >= 'A' && character <= 'F') value = character - 'A' + 10;
  if (character >= 'a' && character <= 'f') value = character - 'a' + 10;
  return value < base ? value : -1;
}

}  // namespace

std::optional<int32_t> ParseSignedNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  int base = 10;
  if (at < text.size() && text[at] == '$') {
    base = 16;
    ++at;
  }
  if (at == text.size()) return std::nullopt;  // no digit
  int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    const int digit = DigitValue(text[at], base);
    if (digit < 0) return std::nullopt;  // a character left after the digits
    magnitude = magnitude * base + digit;
    if (magnitude > kLimit) return std::nullopt;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

NumberText FormatNumber(long value, int width) {
  NumberText text;
  text.bytes.fill(' ');  // the field's spaces, in a few stores
  // The magnitude in unsigned arithmetic, which holds that of the lowest long too.
  unsigned long magnitude = static_cast<unsigned long>(value);
  if (value < 0) magnitude = 0 - magnitude;
  int start = NumberText::kMaxWidth;
  do {
    text.bytes[--start] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) text.bytes[--start] = '-';
  text.start = std::min(start, NumberText::kMaxWidth - std::min(width, NumberText::kMaxWidth));
  return text;
}

}  // namespace console
