// The key read waits in the machine's idle wait, which blocks until a key byte arrives (or,
// for the key loop's read, a pointer event or a new size).
#include "viewer/key_event.h"

namespace viewer {

// The console's key read waits itself, in the idle wait, looking for Ctrl-Break after each.
uint8_t ReadKeyEvent(ViewerState& state) {
  console::Console& con = state.console;
  const uint8_t code = console::ReadKeyByte(con);
  if (code != 0) {
    state.globals.ExtendedKey = false;
    return code;
  }
  state.globals.ExtendedKey = true;
  return console::ReadKeyByte(con);
}

LoopInput ReadLoopInput(ViewerState& state) {
  console::Console& con = state.console;
  for (;;) {
    // Asking for a key takes in what the terminal has sent; a new size among it comes first,
    // so that a key typed after a resize acts on the layout the reader sees.
    const bool key_waiting = console::KeyAvailable(con);
    if (const auto size = con.machine.TakeNewSize())
      return {LoopInput::Kind::kNewSize, 0, {}, *size};
    if (const auto pointer = console::TakePointerEvent(con))
      return {LoopInput::Kind::kPointer, 0, *pointer, {}};
    if (key_waiting) return {LoopInput::Kind::kKey, ReadKeyEvent(state), {}, {}};
    con.machine.IdleWait();
  }
}

}  // namespace viewer
