// Answers: "CSI ? 2026 ; Ps $ y" (DECRPM; Ps 1 set, 2 reset: the terminal has the mode; 0 it
// does not know it, 3 and 4 it cannot be changed), "CSI ? flags u" and "CSI > kind ; version
// ; ... c" (the secondary device attributes).
#include "platform/terminal/terminal_answers.h"

#include <string_view>

namespace terminal {
namespace {

// The digits of text as a number; empty unless text is one to four digits.
std::optional<unsigned> Number(std::string_view text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

}  // namespace

std::optional<Key> DecodeTerminalAnswer(const uint8_t* parameters, std::size_t length,
                                        uint8_t final_byte) {
  const std::string_view text(reinterpret_cast<const char*>(parameters), length);
  if (final_byte == 'c' && !text.empty() && text[0] == '>') {
    const std::optional<unsigned> kind = Number(text.substr(1, text.find(';') - 1));
    if (!kind || *kind > 255) return std::nullopt;
    return Key{KeyKind::kTerminalKind, static_cast<uint8_t>(*kind)};
  }
  if (text.empty() || text[0] != '?') return std::nullopt;
  if (final_byte == 'u') {
    const std::optional<unsigned> flags = Number(text.substr(1));
    if (!flags || *flags > 255) return std::nullopt;
    return Key{KeyKind::kKeyboardFlags, static_cast<uint8_t>(*flags)};
  }
  constexpr std::string_view kMode = "?2026;";
  if (final_byte != 'y' || text.size() != kMode.size() + 2 ||
      text.substr(0, kMode.size()) != kMode || text.back() != '$') {
    return std::nullopt;
  }
  const char state = text[kMode.size()];
  return Key{KeyKind::kModeReport, static_cast<uint8_t>(state == '1' || state == '2' ? 1 : 0)};
}

}  // namespace terminal
