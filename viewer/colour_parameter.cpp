// The parameter is copied into ParamText and read from there. A parameter longer than
// ParamText holds is refused rather than cut, so a cut can never turn it into a valid number.
#include "viewer/colour_parameter.h"

#include "console/colour_schemes.h"
#include "console/number_text.h"
#include "console/text_screen.h"

namespace viewer {
namespace {

[[noreturn]] void RefuseParameter(ViewerState& state) {
  console::Console& con = state.console;
  console::ConsoleWriteLineEnd(con);
  console::ConsoleWrite(con, kValidColoursText);
  console::ConsoleWriteNumber(con, console::kHighestColourScheme, 0);
  console::ConsoleWriteLineEnd(con);
  // The start-up switched blinking off for bright backgrounds; the reader's screen gets its
  // blinking back before the program ends.
  console::BlinkOn(con, state.globals.AdapterClass);
  console::ProgramExitWith(con, 0);
}

}  // namespace

std::optional<uint8_t> ColourSchemeNumber(std::string_view parameter) {
  if (parameter.size() > console::ShortString{}.bytes.size()) return std::nullopt;
  const std::optional<int32_t> scheme = console::ParseSignedNumber(parameter);
  if (!scheme || *scheme < 0 || *scheme > console::kHighestColourScheme) return std::nullopt;
  return static_cast<uint8_t>(*scheme);
}

void ApplyColourParameter(ViewerState& state) {
  platform::Machine& machine = state.console.machine;
  if (machine.ParamCount() != 1) return;
  const std::string_view param = machine.Param(1);
  if (param.size() > state.ParamText.bytes.size()) RefuseParameter(state);
  state.ParamText.Assign(param);
  const std::optional<uint8_t> scheme = ColourSchemeNumber(state.ParamText.view());
  if (!scheme) RefuseParameter(state);
  console::ApplyColourScheme(state.globals.Palette, *scheme);
}

}  // namespace viewer
