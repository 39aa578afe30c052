// The line mode's text field: the reader types a line as at a shell's prompt, with the
// display's own echo and erase; the prompt in front of it stands already.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/short_string.h"
#include "viewer/viewer_state.h"

namespace console {

// Offers the initial text in brackets ("[OUTFILE] "), then reads one typed line: an empty one
// takes the initial text, a line with an Esc in it is the Esc of the field, which keeps the
// initial text (outcome 0); otherwise its characters 32 to 125 (outcome 1). A line of more than
// max_length of them is asked for again. Backspace takes back the character before it, where
// the display sends it.
ShortString ReadTypedLine(viewer::ViewerState& state, std::string_view initial, int max_length,
                          uint16_t& outcome);

}  // namespace console
