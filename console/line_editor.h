// The line-input editor: one field of at most 80 cells on a screen row, with insert and
// overwrite, the cursor keys, Home and End, Backspace, Del, Ins, Enter and Esc. Columns and
// character positions from 1. Only the characters 32 to 125 are ever put into the text.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/short_string.h"
#include "viewer/viewer_state.h"

namespace console {

// Edits the initial text in a field of max_length cells at (column, row) and returns the
// text after Enter (outcome 1) or the initial text after Esc (outcome 0). InsertMode lives
// in the run's Globals and keeps the reader's choice between calls. In the line mode the
// field is a typed line instead (typed_line.h).
ShortString EditLine(viewer::ViewerState& state, int column, int row, std::string_view initial,
                     int max_length, uint16_t& outcome);

}  // namespace console
