// The typed line is read key byte by key byte, as the display hands the line over once the
// reader ends it; extended keys (the cursor keys of a terminal that sends them) are no part
// of it.
#include "console/typed_line.h"

#include "platform/key_codes.h"

namespace console {

namespace keys = platform::keys;

ShortString ReadTypedLine(viewer::ViewerState& state, std::string_view initial, int max_length,
                          uint16_t& outcome) {
  Console& con = state.console;
  if (!initial.empty()) {
    ConsoleWrite(con, "[");
    ConsoleWrite(con, initial);
    ConsoleWrite(con, "] ");
  }
  // Text typed ahead of the prompt was shown where it was typed, before it: it is shown again
  // after the prompt, and the line ended.
  const bool typed_ahead = KeyAvailable(con);
  con.machine.TypeLines(true);
  ShortString typed;
  bool escaped = false;
  for (int length = 0;;) {  // length: the characters typed, kept or not
    const uint8_t code = ReadPlainKey(con);
    if (code == kCarriageReturn || code == kLineFeed) {
      if (typed_ahead) {
        ConsoleWrite(con, typed.view());
        ConsoleWriteLineEnd(con);
      }
      con.mid_line = false;  // the display ended the line it echoed, or the program did
      if (escaped || length <= max_length) break;
      // A field on the page holds no more; here a longer line is asked again, since cutting
      // it would answer with a text the reader never typed (a file of another name).
      ConsoleWrite(con, "(at most ");
      ConsoleWriteNumber(con, max_length, 0);
      ConsoleWrite(con, " characters) ");
      typed = {};
      length = 0;
      continue;
    }
    if (code == keys::kEsc) {
      escaped = true;
    } else if (code == keys::kBackspace) {
      if (length > 0 && --length < typed.length) typed.length = static_cast<uint8_t>(length);
    } else if (code >= 32 && code <= 125) {
      if (length++ < max_length) typed.bytes[typed.length++] = static_cast<char>(code);
    }
  }
  con.machine.TypeLines(false);
  outcome = escaped ? 0 : 1;
  if (escaped || typed.length == 0) return ShortString(initial);
  return typed;
}

}  // namespace console
