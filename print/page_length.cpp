// The page-length field. The label is written once; each offer edits the field afresh from the
// PageLength that the last answer left, so a refused number is shown again for correction.
#include "print/page_length.h"

#include <charconv>

#include "console/line_editor.h"
#include "console/messages.h"
#include "console/number_text.h"
#include "console/text_screen.h"

namespace print {
namespace {

constexpr std::string_view kLabel = "Printing page length:  ";
constexpr int kFieldColumn = 24;
constexpr int kFieldLength = 5;

}  // namespace

bool AskPageLength(viewer::ViewerState& state) {
  const int row = state.globals.ScreenRows;
  console::WritePrompt(state, kLabel);
  for (;;) {
    char digits[4];
    const char* end = std::to_chars(digits, digits + sizeof digits, state.PageLength).ptr;
    const console::ShortString answer =
        console::EditLine(state, kFieldColumn, row, std::string_view(digits, end - digits),
                          kFieldLength, state.globals.EditResult);
    if (state.globals.EditResult == 0) return false;
    const std::optional<int32_t> number = console::ParseSignedNumber(answer.view());
    // Negative numbers give the low 8 bits of their two's complement.
    state.PageLength =
        number ? static_cast<uint8_t>(static_cast<uint32_t>(*number) & 0xFF) : kDefaultPageLength;
    if (number && *number >= kShortestPage && *number <= kLongestPage) return true;
  }
}

}  // namespace print
