// Every scan here stops at TextEnd, the last indexed position, so a damaged or truncated pick
// at the end of the text never leads a read past the document.
#include "viewer/menu_picks.h"

#include "console/messages.h"
#include "viewer/jump_history.h"
#include "viewer/line_table.h"
#include "viewer/page_renderer.h"

namespace viewer {
namespace {

constexpr int kTargetDigits = 5;  // only the first five digits of a target count
constexpr int kHeadingLines = 8;  // Alt-0 shows the main menu's line below this many

// Every jump of a pick shows its page here, so every one is kept for the way back.
void ShowPage(ViewerState& state, uint16_t top_line) {
  const uint16_t left = TopLine(state);
  state.BottomLine = top_line - 1;
  state.DrawPos = state.LineTable[top_line];
  RedrawPage(state);
  NoteJumpFrom(state, left);
}

}  // namespace

uint16_t MarkerTargetLine(const ViewerState& state, uint16_t marker_position) {
  uint32_t target = 0;
  int digits = 0;
  for (uint32_t position = marker_position + 1u;
       position <= state.TextEnd && IsDigit(DocByte(state, position)); ++position) {
    if (digits < kTargetDigits) {
      target = target * 10 + (DocByte(state, position) - '0');
      ++digits;
    }
  }
  if (digits == 0 || target < 1 || target > state.LineCount) return 0;
  return static_cast<uint16_t>(target);
}

void ReportInvalidLineNumber(ViewerState& state) {
  console::ConsoleWriteChar(state.console, console::kBell);
  console::ShowMessage(state, "Invalid line number");
}

void GotoMarkerLine(ViewerState& state, uint16_t marker_position) {
  const uint16_t target = MarkerTargetLine(state, marker_position);
  if (target == 0) {
    ReportInvalidLineNumber(state);
    return;
  }
  state.LineNo = target;
  ShowPage(state, state.LineNo);
}

uint16_t MarkerOfPickDigit(const ViewerState& state, uint32_t digit_position) {
  const uint32_t next = PastStyleCodes(TextBytes(state), digit_position + 1, PastTextEnd(state));
  return next <= state.TextEnd && DocByte(state, next) == kPickMarker ? static_cast<uint16_t>(next)
                                                                      : 0;
}

uint16_t PickMarkerOnPage(const ViewerState& state, uint8_t digit) {
  const int rows = TextRows(state);
  // The line on the first text row, held inside the table however BottomLine stands.
  int top_line = state.BottomLine + 1 - rows;
  if (top_line < 1) top_line = 1;
  if (top_line > state.LineCount + 1) top_line = state.LineCount + 1;

  int line_ends = 0;
  for (uint32_t position = state.LineTable[top_line]; position <= state.TextEnd; ++position) {
    const uint8_t byte = DocByte(state, position);
    if (byte == kCR && ++line_ends == rows) return 0;  // past the line on the bottom text row
    if (byte != digit) continue;
    if (const uint16_t marker = MarkerOfPickDigit(state, position)) return marker;
  }
  return 0;
}

void FollowDigitPick(ViewerState& state) {
  if (const uint16_t marker = PickMarkerOnPage(state, state.LastKey)) GotoMarkerLine(state, marker);
}

void SelectPick(ViewerState& state, uint8_t pick) {
  const Globals& globals = state.globals;
  if (!HasMenuPicks(globals)) return;
  if (pick >= 1) {
    if (pick <= globals.PickCount) GotoMarkerLine(state, state.PickTable[pick]);
    return;
  }
  if (const uint16_t top_line = MainMenuTopLine(state)) ShowPage(state, top_line);
}

uint16_t MainMenuTopLine(const ViewerState& state) {
  if (!HasMenuPicks(state.globals)) return 0;
  // The line after the one holding the first marker comes below a heading of up to seven
  // lines, so a marker inside line m puts line m on the eighth text row. HasMenuPicks holds,
  // so the first marker's position is at least 1.
  const uint16_t line = LineAfterPosition(state, static_cast<uint16_t>(state.PickTable[1] - 1));
  if (line >= state.LineCount) return 0;
  return line <= kHeadingLines ? 1 : static_cast<uint16_t>(line - kHeadingLines);
}

}  // namespace viewer
