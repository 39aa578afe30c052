// Drawing document lines, the title line, the status line and the line counter. Every cell
// goes through FastWrite; only the counter's number uses the console's teletype output.
#include "viewer/page_renderer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/text_screen.h"
#include "platform/key_codes.h"
#include "viewer/line_table.h"

namespace viewer {
namespace {

constexpr int kColumns = platform::kPageColumns;

void WriteChar(ViewerState& state, int column, int row, uint8_t attribute, uint8_t character) {
  console::FastWrite(state.console, column, row, attribute,
                     std::string_view(reinterpret_cast<const char*>(&character), 1));
}

// Blank cells come from one row of spaces rather than a string made for each run.
void WriteSpaces(ViewerState& state, int column, int row, uint8_t attribute, int count) {
  static constexpr auto kSpaces = [] {
    std::array<char, kColumns> spaces{};
    spaces.fill(' ');
    return spaces;
  }();
  if (count <= 0) return;
  console::FastWrite(state.console, column, row, attribute,
                     std::string_view(kSpaces.data(), static_cast<std::size_t>(count)));
}

// The bytes below 32 that mean more than their glyph on a drawn line.
constexpr uint32_t kActingControlBytes = (1u << kCR) | (1u << kTab) | (1u << kPickMarker) |
                                         (1u << kUnderlineOn) | (1u << kUnderlineOff) |
                                         (1u << kBoldOff) | (1u << kBoldOn) | (1u << kItalicOn) |
                                         (1u << kItalicOff);

constexpr bool DrawnAsItIs(uint8_t byte) {
  return byte >= 32 || ((kActingControlBytes >> byte) & 1u) == 0;
}

// The byte at DrawPos, drawn as it stands, and those after it that are too, at most room in
// all: up to a byte that acts (a line end, a TAB, a pick marker or a style code) or the text's
// end. A run of them is written with one FastWrite straight from the document.
std::string_view PlainRun(const ViewerState& state, int room) {
  const uint32_t first = state.DrawPos;
  const uint32_t end = std::min(PastTextEnd(state), first + static_cast<uint32_t>(room));
  uint32_t past = first + 1;
  while (past < end && DrawnAsItIs(DocByte(state, past))) ++past;
  return DocBytes(state, first, past - first);
}

void ApplyStyle(ViewerState& state, uint8_t code) {
  const console::Palette& palette = state.globals.Palette;
  state.console.CurrentAttr = IsStyleOn(code) ? palette.HighlightAttr : palette.NormalAttr;
}

void SkipPickTarget(ViewerState& state) {
  const uint32_t past =
      PastDrawnTarget(TextBytes(state), uint32_t{state.DrawPos}, PastTextEnd(state));
  state.DrawPos = static_cast<uint16_t>(past);
}

// Passes over what is left of a line that did not fit in 80 columns, keeping the emphasis
// that its style codes leave for the next line.
void SkipRestOfLine(ViewerState& state) {
  while (state.DrawPos <= state.TextEnd && DocByte(state, state.DrawPos) != kCR) {
    const uint8_t byte = DocByte(state, state.DrawPos);
    if (byte == kPickMarker) {
      SkipPickTarget(state);
      continue;
    }
    if (IsStyleCode(byte)) ApplyStyle(state, byte);
    ++state.DrawPos;
  }
}

}  // namespace

void DrawLine(ViewerState& state, int row) {
  console::Console& con = state.console;
  state.Column = 1;
  if (row == 2) con.CurrentAttr = state.globals.Palette.NormalAttr;

  // Below the last line a row is blank. Up is the exception: it draws line B - R on row 2
  // after lowering BottomLine by 2, so BottomLine + 1 can still be past the end (a page left
  // blank below the last line by a jump) while the line it draws exists.
  if (state.BottomLine + 1 > state.LineCount && state.LastKey != platform::keys::kUp) {
    WriteSpaces(state, 1, row, con.CurrentAttr, kColumns);
    ++state.BottomLine;
    return;
  }

  while (state.DrawPos <= state.TextEnd && DocByte(state, state.DrawPos) != kCR) {
    if (state.Column > kColumns) {
      SkipRestOfLine(state);
      break;
    }
    const uint8_t byte = DocByte(state, state.DrawPos);
    if (byte == kTab) {
      const int width = std::min(kTabColumns, kColumns + 1 - state.Column);
      WriteSpaces(state, state.Column, row, con.CurrentAttr, width);
      state.Column += kTabColumns;
      ++state.DrawPos;
    } else if (byte == kPickMarker) {
      SkipPickTarget(state);
    } else if (IsStyleCode(byte)) {
      ApplyStyle(state, byte);
      ++state.DrawPos;
    } else {
      const std::string_view run = PlainRun(state, kColumns + 1 - state.Column);
      console::FastWrite(con, state.Column, row, con.CurrentAttr, run);
      state.Column = static_cast<uint16_t>(state.Column + run.size());
      state.DrawPos = static_cast<uint16_t>(state.DrawPos + run.size());
    }
  }
  if (state.Column <= kColumns) {
    WriteSpaces(state, state.Column, row, con.CurrentAttr, kColumns + 1 - state.Column);
  }
  ++state.DrawPos;
  ++state.BottomLine;
}

void RedrawPage(ViewerState& state) {
  for (int row = 2; row <= state.globals.ScreenRows - 1; ++row) DrawLine(state, row);
}

void ScrollTextRegion(ViewerState& state, ScrollDirection direction) {
  console::Console& con = state.console;
  const int rows = state.globals.ScreenRows;
  console::SetConsoleWindow(con, 1, 2, kColumns, rows - 1);
  console::SetCursorPos(con, 1, 1);
  if (direction == ScrollDirection::kDown) {
    console::InsertConsoleLine(con);
  } else {
    console::DeleteConsoleLine(con);
  }
  console::SetConsoleWindow(con, 1, 1, kColumns, rows);
}

void DrawTitleLine(ViewerState& state) {
  const uint8_t attribute = state.globals.Palette.StatusAttr;
  constexpr int kLastTitleColumn = kColumns - 1;  // column 80 of the title row stays a space
  state.Column = 1;
  for (uint32_t position = 2; position <= state.TextEnd && DocByte(state, position) != kCR;
       ++position) {
    if (state.Column > kLastTitleColumn) break;
    const uint8_t byte = DocByte(state, position);
    if (byte == kTab) {
      WriteSpaces(state, state.Column, 1, attribute,
                  std::min(kTabColumns, kLastTitleColumn + 1 - state.Column));
      state.Column += kTabColumns;
    } else {
      WriteChar(state, state.Column, 1, attribute, byte);
      ++state.Column;
    }
  }
  if (state.Column <= kColumns) {
    WriteSpaces(state, state.Column, 1, attribute, kColumns + 1 - state.Column);
  }
  WriteChar(state, kColumns, 1, attribute, ' ');
}

void ShowStatusLine(ViewerState& state) {
  const Globals& globals = state.globals;
  if (globals.LineMode) return;  // a display of lines has no bottom row
  // 17 blanks, the key hints with the up and down arrows of the character set (24, 25).
  static constexpr char kStatusText[] =
      "                 <F>ind, <R>epeat, F1: Help, \x18/\x19,PgUp/Dn,Hm/End, Esc: quit L:  ";
  console::FastWrite(state.console, 1, globals.ScreenRows, globals.Palette.StatusAttr,
                     std::string_view(kStatusText, sizeof kStatusText - 1));
  if (globals.PrinterAllowed || globals.FileAllowed) {
    console::FastWrite(state.console, 9, globals.ScreenRows, globals.Palette.StatusAttr,
                       "<P>rint, ");
  }
}

void ShowLineCounter(ViewerState& state) {
  console::Console& con = state.console;
  const Globals& globals = state.globals;
  if (globals.LineMode) return;  // its number would be teletype text
  const uint8_t kept = con.CurrentAttr;
  con.CurrentAttr = globals.Palette.StatusAttr;
  console::FastWrite(con, 1, globals.ScreenRows, con.CurrentAttr,
                     state.BottomLine < state.LineCount ? " More.." : " End   ");
  console::SetCursorPos(con, 76, globals.ScreenRows);
  console::ConsoleWriteNumber(con, state.BottomLine, 4);
  WriteChar(state, kColumns, globals.ScreenRows, con.CurrentAttr, ' ');
  con.CurrentAttr = kept;
}

}  // namespace viewer
