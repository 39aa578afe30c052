// The UTF-8 decoder.
#include "platform/utf8.h"

namespace platform {

std::optional<Utf8Char> DecodeUtf8(std::string_view text, std::size_t offset, Utf8Check check) {
  if (offset >= text.size()) return std::nullopt;
  const auto lead = static_cast<uint8_t>(text[offset]);
  if (lead < 0x80) return Utf8Char{lead, 1};
  if (!StartsUtf8Sequence(lead)) return std::nullopt;
  const std::size_t length = Utf8SequenceLength(lead);
  if (offset + length > text.size()) return std::nullopt;
  // The lead byte keeps 5, 4 or 3 bits by length, and each continuation byte adds six: E2 82 AC
  // gives 2, then 0x82, then 0x20AC.
  char32_t code = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[offset + i]);
    if (!IsUtf8Continuation(next)) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  if (check == Utf8Check::kStrict) {
    // The lead byte test catches only two-byte overlong forms; E0 80 AF passes it and gives 0x2F,
    // refused here as below 0x800.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};  // by length
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return std::nullopt;
  }
  return Utf8Char{code, length};
}

}  // namespace platform
