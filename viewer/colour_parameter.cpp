// The parameter is copied into ParamText and read from there. A parameter longer than
// ParamText holds is refused rather than cut, so a cut can never turn it into a valid number.
#include "viewer/colour_parameter.h"

#include "console/colour_schemes.h"
#include "console/text_screen.h"

namespace viewer {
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

void RefuseParameter(ViewerState& state) {
  console::Console& con = state.console;
  console::ConsoleWriteLineEnd(con);
  console::ConsoleWrite(con, "Valid colours 0..");
  console::ConsoleWriteNumber(con, console::kHighestColourScheme, 0);
  console::ConsoleWriteLineEnd(con);
  // The start-up switched blinking off for bright backgrounds; the reader's screen gets its
  // blinking back before the program ends.
  console::BlinkOn(con, state.globals.AdapterClass);
  console::ProgramExitWith(con, 0);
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

void ApplyColourParameter(ViewerState& state) {
  platform::Machine& machine = state.console.machine;
  if (machine.ParamCount() != 1) return;
  const std::string_view param = machine.Param(1);
  if (param.size() > state.ParamText.bytes.size()) RefuseParameter(state);
  state.ParamText.Assign(param);
  const std::optional<int32_t> scheme = ParseSignedNumber(state.ParamText.view());
  if (!scheme || *scheme < 0 || *scheme > console::kHighestColourScheme) RefuseParameter(state);
  console::ApplyColourScheme(state.globals.Palette, static_cast<uint8_t>(*scheme));
}

}  // namespace viewer
