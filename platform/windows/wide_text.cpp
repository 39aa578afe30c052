/*
 * Converts whole strings between UTF-16 and the program's two encodings, one pass each into a new
 * string. Malformed Unicode does not stop a conversion: a replacement character takes its place
 * and the walk goes on, so no function reports a failure.
 */
#include "platform/windows/wide_text.h"

#include <cstdint>

#include "platform/code_page_437.h"
#include "platform/utf8.h"

namespace windows {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf16(std::u16string& out, char32_t character) {
  if (character < 0x10000) {
    out += static_cast<char16_t>(character);
  } else {
    // The subtraction leaves 20 bits, ten for each half: U+1F600 becomes 0xF600, then 0xD83D and
    // 0xDE00.
    character -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (character >> 10));
    out += static_cast<char16_t>(0xDC00 + (character & 0x3FF));
  }
}

}  // namespace

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    // The bound is checked before the next unit is read, so a high surrogate at the very end falls
    // through to the replacement branch.
    if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
      platform::AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[++at] - 0xDC00));
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      platform::AppendUtf8(out, kReplacement);
    } else {
      platform::AppendUtf8(out, unit);
    }
  }
  return out;
}

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  for (std::size_t at = 0; at < text.size();) {
    const auto character = platform::DecodeUtf8(text, at, platform::Utf8Check::kStrict);
    AppendUtf16(out, character ? character->code : kReplacement);
    // A failed decode skips a single byte, so the loop always advances and a valid sequence right
    // after a bad byte is still found.
    at += character ? character->length : 1;
  }
  return out;
}

std::u16string Utf16FromCp437(std::string_view bytes) {
  std::u16string out;
  for (const char byte : bytes) {
    // char may be signed: without the cast 0x82 would be -126, pass the test below as less than
    // 0x80 and miss the table.
    const auto code = static_cast<uint8_t>(byte);
    out += code < 0x80 ? static_cast<char16_t>(code)
                       : static_cast<char16_t>(platform::kCodePage437[code]);
  }
  return out;
}

}  // namespace windows
