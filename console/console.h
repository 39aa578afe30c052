// The console: the text window, the cursor, the current attribute and teletype output, laid
// over the machine's text page, plus the keyboard reads and Ctrl-Break.
//
// Conventions: window corners are screen cells counted from 1; cursor positions given to and
// returned by SetCursorPos, CursorColumn and CursorRow are relative to the window, from 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/machine.h"

namespace console {

struct Window {
  int left = 1, top = 1, right = platform::kPageColumns, bottom = 25;
};

struct Console {
  explicit Console(platform::Machine& machine_in) : machine(machine_in) {}

  platform::Machine& machine;
  Window window;
  int cursor_column = 1;  // absolute screen column of the cursor
  int cursor_row = 1;     // absolute screen row of the cursor
  uint8_t CurrentAttr = 0x07;
  std::optional<uint8_t> held_key_byte;  // looked at by TakeLineEndWithKey, not yet read
  bool mid_line = false;  // teletype output has written on its line since the last line end

  // Text screen services, set once by VideoInit and CursorInit.
  uint16_t VideoSegment = 0xB800;
  bool SnowCheck = false;
  uint8_t UnderlineStartLine = 6;
};

// Run once before the viewer: window = whole screen, CurrentAttr = the attribute under the
// cursor with bit 7 cleared. The terminal and test machines are always in mode 3 or 7.
void ConsoleStartup(Console& console);

bool KeyAvailable(Console& console);
uint8_t ReadKeyByte(Console& console);
// The next pointer event that came before any waiting key byte. Ctrl-Break is acted on first,
// as at every key read.
std::optional<platform::PointerEvent> TakePointerEvent(Console& console);
// Reads one whole key: its character code, or 0 for an extended key, whose scan code is taken
// with it, so that a scan code is never read as a character (Alt-2 is 0 and 121, "y").
uint8_t ReadPlainKey(Console& console);
void DelayMs(Console& console, unsigned milliseconds);

void SetConsoleWindow(Console& console, int left, int top, int right, int bottom);
void InsertConsoleLine(Console& console);
void DeleteConsoleLine(Console& console);
void SetCursorPos(Console& console, int column, int row);
int CursorColumn(const Console& console);
int CursorRow(const Console& console);
int WindowBottomRow(const Console& console);

// The characters teletype output acts on instead of writing them.
inline constexpr uint8_t kBell = 7, kLineFeed = 10, kCarriageReturn = 13;

// Teletype output at the cursor in CurrentAttr; kBell beeps and writes nothing.
void ConsoleWrite(Console& console, std::string_view text);
void ConsoleWriteChar(Console& console, uint8_t character);
void ConsoleWriteNumber(Console& console, long value, int width);  // right-aligned in width
void ConsoleWriteLineEnd(Console& console);

// For a display of lines only, after a key read for a prompt: takes the byte waiting after the
// key when it is a line end (CR or LF), which a display that sends whole lines sent with that
// key; any other byte waiting stays for the next read. True when the display then stands at
// the start of a line, having shown the key itself: the key came with its line end, and came
// after the prompt was shown, not typed ahead of it (typed_ahead: it was waiting already).
bool TakeLineEndWithKey(Console& console, bool typed_ahead);
// Ends the teletype line unless the output stands at a line's start.
void StartOutputLine(Console& console);

// Ends the program with the exit code; the machine restores the user's display.
[[noreturn]] void ProgramExitWith(Console& console, int code);

}  // namespace console
