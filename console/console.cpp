// The console over the text page. Teletype output wraps at the window's right edge and
// scrolls the window at its bottom, as a PC console does; the viewer draws its rows with
// FastWrite and uses teletype output for the line counter's number, the bell and the answer
// to a refused colour parameter, which is written before any screen is drawn.
#include "console/console.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "console/number_text.h"

namespace console {
namespace {

platform::Cell& CellAt(Console& console, int column, int row) {
  return console.machine.Page()[(row - 1) * platform::kPageColumns + (column - 1)];
}

// Ctrl-Break is acted on at the next key read or console write: the typed-ahead keys are
// dropped, "^C" and a line end are written, and the program ends with exit code 255.
void CheckBreak(Console& console) {
  if (!console.machine.TakeBreak()) return;
  console.held_key_byte.reset();
  while (console.machine.KeyAvailable()) console.machine.ReadKeyByte();
  for (uint8_t byte : std::string_view("^C")) {
    ConsoleWriteChar(console, byte);
  }
  ConsoleWriteLineEnd(console);
  ProgramExitWith(console, 255);
}

void BlankRow(Console& console, int row) {
  platform::Cell* cells = &CellAt(console, console.window.left, row);
  std::fill_n(cells, console.window.right - console.window.left + 1,
              platform::Cell{' ', console.CurrentAttr});
}

// Copies the window's part of one row to another; the page is asked for at each row, so that
// a machine sees every write to it land on one row.
void CopyRow(Console& console, int from_row, int to_row) {
  const int width = console.window.right - console.window.left + 1;
  const platform::Cell* from = &CellAt(console, console.window.left, from_row);
  platform::Cell* to = &CellAt(console, console.window.left, to_row);
  // A whole row, as a scroll of the text copies it, in a copy of fixed size that the compiler
  // makes a few vector moves instead of a call.
  if (width == platform::kPageColumns) {
    std::memcpy(to, from, sizeof(platform::Cell) * platform::kPageColumns);
  } else {
    std::copy_n(from, width, to);
  }
}

// Moves the window's rows from first_row to the bottom up by one; the bottom row is blanked.
// A row's part in the window at a time.
void ScrollUpFrom(Console& console, int first_row) {
  for (int row = first_row; row < console.window.bottom; ++row) CopyRow(console, row + 1, row);
  BlankRow(console, console.window.bottom);
}

void SyncHardwareCursor(Console& console) {
  console.machine.SetCursorPosition(console.cursor_column, console.cursor_row);
}

void AdvanceLine(Console& console) {
  console.cursor_column = console.window.left;
  if (console.cursor_row < console.window.bottom) {
    ++console.cursor_row;
  } else {
    ScrollUpFrom(console, console.window.top);
  }
}

}  // namespace

void ConsoleStartup(Console& console) {
  console.window = {1, 1, platform::kPageColumns, console.machine.Rows()};
  console.cursor_column = 1;
  console.cursor_row = 1;
  console.CurrentAttr = CellAt(console, 1, 1).attribute & 0x7F;
  SyncHardwareCursor(console);
}

bool KeyAvailable(Console& console) {
  CheckBreak(console);
  return console.held_key_byte || console.machine.KeyAvailable();
}

uint8_t ReadKeyByte(Console& console) {
  CheckBreak(console);
  if (const auto held = console.held_key_byte) {
    console.held_key_byte.reset();
    return *held;
  }
  while (!console.machine.KeyAvailable()) {
    console.machine.IdleWait();
    CheckBreak(console);
  }
  return console.machine.ReadKeyByte();
}

std::optional<platform::PointerEvent> TakePointerEvent(Console& console) {
  CheckBreak(console);
  if (console.held_key_byte) return std::nullopt;  // a key byte came first
  return console.machine.TakePointerEvent();
}

uint8_t ReadPlainKey(Console& console) {
  const uint8_t code = ReadKeyByte(console);
  if (code == 0) ReadKeyByte(console);
  return code;
}

void DelayMs(Console& console, unsigned milliseconds) { console.machine.Delay(milliseconds); }

void SetConsoleWindow(Console& console, int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || left > right || top > bottom || right > platform::kPageColumns ||
      bottom > console.machine.Rows()) {
    return;
  }
  console.window = {left, top, right, bottom};
  console.cursor_column = left;
  console.cursor_row = top;
  SyncHardwareCursor(console);
}

void InsertConsoleLine(Console& console) {
  for (int row = console.window.bottom; row > console.cursor_row; --row)
    CopyRow(console, row - 1, row);
  BlankRow(console, console.cursor_row);
}

void DeleteConsoleLine(Console& console) { ScrollUpFrom(console, console.cursor_row); }

void SetCursorPos(Console& console, int column, int row) {
  const int absolute_column = console.window.left + column - 1;
  const int absolute_row = console.window.top + row - 1;
  if (column < 1 || row < 1 || absolute_column > console.window.right ||
      absolute_row > console.window.bottom) {
    return;
  }
  console.cursor_column = absolute_column;
  console.cursor_row = absolute_row;
  SyncHardwareCursor(console);
}

int CursorColumn(const Console& console) { return console.cursor_column - console.window.left + 1; }
int CursorRow(const Console& console) { return console.cursor_row - console.window.top + 1; }
int WindowBottomRow(const Console& console) { return console.window.bottom; }

namespace {

// Teletype output of one byte, without the look for Ctrl-Break.
void WriteCharAtCursor(Console& console, uint8_t character) {
  console.machine.TeletypeEcho(character);
  switch (character) {
    case kBell:
      console.machine.Beep();
      return;
    case kCarriageReturn:
      console.cursor_column = console.window.left;
      break;
    case kLineFeed:
      console.mid_line = false;
      if (console.cursor_row < console.window.bottom) {
        ++console.cursor_row;
      } else {
        ScrollUpFrom(console, console.window.top);
      }
      break;
    default:
      console.mid_line = true;
      CellAt(console, console.cursor_column, console.cursor_row) = {character, console.CurrentAttr};
      if (console.cursor_column < console.window.right) {
        ++console.cursor_column;
      } else {
        AdvanceLine(console);
      }
  }
  SyncHardwareCursor(console);
}

}  // namespace

void ConsoleWriteChar(Console& console, uint8_t character) {
  CheckBreak(console);
  WriteCharAtCursor(console, character);
}

// Ctrl-Break is looked for once a text: a break that comes while its bytes are written acts
// at the next write or key read, as one that comes after them does.
void ConsoleWrite(Console& console, std::string_view text) {
  if (text.empty()) return;
  CheckBreak(console);
  for (char byte : text) WriteCharAtCursor(console, static_cast<uint8_t>(byte));
}

void ConsoleWriteNumber(Console& console, long value, int width) {
  ConsoleWrite(console, FormatNumber(value, width).view());
}

void ConsoleWriteLineEnd(Console& console) {
  ConsoleWriteChar(console, kCarriageReturn);
  ConsoleWriteChar(console, kLineFeed);
}

bool TakeLineEndWithKey(Console& console, bool typed_ahead) {
  if (console.held_key_byte || !KeyAvailable(console)) return false;
  const uint8_t byte = console.machine.ReadKeyByte();
  if (byte != kCarriageReturn && byte != kLineFeed) {
    console.held_key_byte = byte;
    return false;
  }
  if (typed_ahead) return false;
  console.mid_line = false;
  return true;
}

void StartOutputLine(Console& console) {
  if (console.mid_line) ConsoleWriteLineEnd(console);
}

void ProgramExitWith(Console& console, int code) {
  console.machine.Exit(code);
  std::abort();  // a machine's Exit never returns; this keeps the promise if one did
}

}  // namespace console
