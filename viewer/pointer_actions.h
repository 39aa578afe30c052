// What a pointer event does at the key loop's turn: the wheel scrolls, a click on a text row
// follows the menu pick nearest to it, a click on a key hint of the status line stands for
// that key. Columns and rows are screen cells from 1, as the terminal reports them.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/machine.h"
#include "viewer/viewer_state.h"

namespace viewer {

// A key as ReadKeyEvent gives it: a code, and whether it is an extended key's scan code.
struct KeyStroke {
  uint8_t code = 0;
  bool extended = false;
};

// Acts on the wheel and on clicks on picks itself; for a click on a status-line hint returns
// the key the hint names, for the key loop to act on as if it had been typed.
std::optional<KeyStroke> ActOnPointer(ViewerState& state, const platform::PointerEvent& event);

// Hands the machine the cells of the pick digits on the text rows (Machine::ShowPicks), as a
// click finds them.
void ShowScreenPicks(ViewerState& state);

}  // namespace viewer
