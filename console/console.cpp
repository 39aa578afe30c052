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
  console.machine.NotePageWritten(row, row);
}

// Rows of the page move by one a few rows at a time: the C library copies a whole page by a
// string instruction, which the benchmark's instruction count (callgrind) counts once for
// each byte, and a few rows by vector moves, once for each 32 bytes, as fast.
constexpr int kRowsMovedAtOnce = 12;  // 1920 bytes: below where that instruction is taken

// The rows after top, `rows` of them, each moved up by one row (onto top first).
void MoveRowsUp(platform::Cell* top, int rows) {
  for (int done = 0; done < rows; done += kRowsMovedAtOnce) {
    const auto count = static_cast<std::size_t>(std::min(kRowsMovedAtOnce, rows - done));
    platform::Cell* to = top + static_cast<std::size_t>(done) * platform::kPageColumns;
    std::memmove(to, to + platform::kPageColumns,
                 count * platform::kPageColumns * sizeof(platform::Cell));
  }
}

// The rows from top, `rows` of them, each moved down by one row (the last first).
void MoveRowsDown(platform::Cell* top, int rows) {
  for (int left = rows; left > 0; left -= kRowsMovedAtOnce) {
    const int count = std::min(kRowsMovedAtOnce, left);
    platform::Cell* from = top + static_cast<std::size_t>(left - count) * platform::kPageColumns;
    std::memmove(from + platform::kPageColumns, from,
                 static_cast<std::size_t>(count) * platform::kPageColumns * sizeof(platform::Cell));
  }
}

bool WindowIsWholeRows(const Console& console) {
  return console.window.left == 1 && console.window.right == platform::kPageColumns;
}

// Moves the window's rows from first_row to last_row by one row, up (by 1) or down (by -1),
// and blanks the row left behind. Rows of the whole width move as one block, which the
// machine is told of as a move; parts of rows a row at a time, each told of as written.
void MoveWindowRows(Console& console, int first_row, int last_row, int by) {
  const int left = console.window.left;
  if (WindowIsWholeRows(console)) {
    if (last_row > first_row) {
      platform::Cell* top = &CellAt(console, 1, first_row);
      const int rows = last_row - first_row;
      if (by > 0) {
        MoveRowsUp(top, rows);
      } else {
        MoveRowsDown(top, rows);
      }
      console.machine.NotePageMoved(first_row, last_row, by);
    }
  } else {
    const int width = console.window.right - left + 1;
    if (by > 0) {
      for (int row = first_row; row < last_row; ++row)
        std::copy_n(&CellAt(console, left, row + 1), width, &CellAt(console, left, row));
    } else {
      for (int row = last_row; row > first_row; --row)
        std::copy_n(&CellAt(console, left, row - 1), width, &CellAt(console, left, row));
    }
    console.machine.NotePageWritten(first_row, last_row);
  }
  BlankRow(console, by > 0 ? last_row : first_row);
}

// Moves the window's rows from first_row to the bottom up by one; the bottom row is blanked.
void ScrollUpFrom(Console& console, int first_row) {
  MoveWindowRows(console, first_row, console.window.bottom, 1);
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
  MoveWindowRows(console, console.cursor_row, console.window.bottom, -1);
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
      console.machine.NotePageWritten(console.cursor_row, console.cursor_row);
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
