// The page-length field. The label is written once; each offer edits the field afresh from the
// PageLength that the last answer left, so a refused number is shown again for correction.
#include "print/page_length.h"

#include <charconv>

#include "console/line_editor.h"
#include "console/messages.h"
#include "console/text_screen.h"

namespace print {
namespace {

constexpr std::string_view kLabel = "Printing page length:  ";
constexpr int kFieldColumn = 24;
constexpr int kFieldLength = 5;
// Far above any page length, far below the overflow of long: digits past it are refused.
constexpr long kLargestNumber = 0x7FFFFFFF;

int DigitValue(char character, int base) {
  int value = -1;
  if (character >= '0' && character <= '9') value = character - '0';
  else if (character >= 'a' && character <= 'f') value = character - 'a' + 10;
  else if (character >= 'A' && character <= 'F') value = character - 'A' + 10;
  return value < base ? value : -1;
}

}  // namespace

std::optional<long> ConvertNumberText(std::string_view text) {
  std::size_t index = 0;
  while (index < text.size() && text[index] == ' ') ++index;
  bool negative = false;
  if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
    negative = text[index] == '-';
    ++index;
  }
  int base = 10;
  if (index < text.size() && text[index] == '$') {
    base = 16;
    ++index;
  }
  if (index == text.size()) return std::nullopt;  // nothing, or a lone sign or "$"
  long value = 0;
  for (; index < text.size(); ++index) {
    const int digit = DigitValue(text[index], base);
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    if (value > kLargestNumber) return std::nullopt;
  }
  return negative ? -value : value;
}

bool AskPageLength(viewer::ViewerState& state) {
  const int row = state.globals.ScreenRows;
  console::FastWrite(state.console, 1, row, console::PromptAttr, kLabel);
  for (;;) {
    char digits[4];
    const char* end = std::to_chars(digits, digits + sizeof digits, state.PageLength).ptr;
    const console::ShortString answer =
        console::EditLine(state, kFieldColumn, row, std::string_view(digits, end - digits),
                          kFieldLength, state.globals.EditResult);
    if (state.globals.EditResult == 0) return false;
    const std::optional<long> number = ConvertNumberText(answer.view());
    // Negative numbers give the low 8 bits of their two's complement.
    state.PageLength = number ? static_cast<uint8_t>(static_cast<unsigned long>(*number) & 0xFF)
                              : kDefaultPageLength;
    if (number && *number >= kShortestPage && *number <= kLongestPage) return true;
  }
}

}  // namespace print
