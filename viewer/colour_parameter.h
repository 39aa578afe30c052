// The command-line step of the start-up: one parameter may name a colour scheme; any other
// single parameter is answered on the console and ends the program before the first screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "viewer/viewer_state.h"

namespace viewer {

// The answer to a parameter that names no scheme, before the highest scheme's number.
inline constexpr std::string_view kValidColoursText = "Valid colours 0..";

// The scheme a parameter names: 0..18, as ParseSignedNumber reads it, at most as long as
// ParamText holds; empty for anything else.
std::optional<uint8_t> ColourSchemeNumber(std::string_view parameter);

// With exactly one parameter: a number 0..18 replaces the Palette with that scheme; anything
// else writes "Valid colours 0..18" between line ends and exits with code 0, blinking put
// back on so the terminal is left as the program found it. With none, or two or more, the
// Palette stays.
void ApplyColourParameter(ViewerState& state);

}  // namespace viewer
