// The key read waits in the machine's idle wait, which blocks until a key byte arrives.
#include "viewer/key_event.h"

namespace viewer {

uint8_t ReadKeyEvent(ViewerState& state) {
  console::Console& con = state.console;
  while (!console::KeyAvailable(con)) con.machine.IdleWait();
  const uint8_t code = console::ReadKeyByte(con);
  if (code != 0) {
    state.globals.ExtendedKey = false;
    return code;
  }
  state.globals.ExtendedKey = true;
  return console::ReadKeyByte(con);
}

}  // namespace viewer
