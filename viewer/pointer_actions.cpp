// Pointer events act through the moves and the pick-following that the keys use. A row's
// columns are found as the renderer lays the line out: a TAB takes 8, style codes and hidden
// pick targets none, and nothing past column 80 is on the screen.
#include "viewer/pointer_actions.h"

#include <array>
#include <cstdlib>

#include "platform/key_codes.h"
#include "viewer/line_table.h"
#include "viewer/menu_picks.h"
#include "viewer/page_moves.h"

namespace viewer {
namespace {

constexpr int kWheelLines = 3;
namespace keys = platform::keys;

// The key hints of the status line, by the columns ShowStatusLine gives them; the blanks and
// commas between them do nothing.
struct Hint {
  int first, last;
  KeyStroke key;
  bool needs_print = false;  // "<P>rint, " stands there only when the document allows it
};

constexpr Hint kHints[] = {
    {9, 15, {'P', false}, true},    // <P>rint
    {18, 23, {'F', false}},         // <F>ind
    {26, 33, {'R', false}},         // <R>epeat
    {36, 43, {keys::kF1, true}},    // F1: Help
    {46, 46, {keys::kUp, true}},    // the up arrow
    {48, 48, {keys::kDown, true}},  // the down arrow
    {50, 53, {keys::kPgUp, true}},  // PgUp
    {55, 56, {keys::kPgDn, true}},  // Dn
    {58, 59, {keys::kHome, true}},  // Hm
    {61, 63, {keys::kEnd, true}},   // End
    {66, 74, {keys::kEsc, false}},  // Esc: quit
};

void Scroll(ViewerState& state, uint8_t key) {
  state.globals.ExtendedKey = true;
  state.LastKey = key;  // the renderer treats the new top row of Up as the Up key's
  for (int i = 0; i < kWheelLines; ++i) {
    if (key == keys::kDown) {
      MoveLineDown(state);
    } else {
      MoveLineUp(state);
    }
  }
}

// Calls visit(column, marker) for each pick digit of the line, in the columns the renderer
// draws them.
template <typename Visit>
void VisitDrawnPicks(const ViewerState& state, uint16_t line, Visit visit) {
  int drawn_column = 1;
  uint32_t position = state.LineTable[line];
  while (position <= state.TextEnd && drawn_column <= platform::kPageColumns) {
    const uint8_t byte = DocByte(state, position);
    if (byte == kCR) break;
    if (byte == kPickMarker) {
      position = PastDrawnTarget(TextBytes(state), position, PastTextEnd(state));
      continue;
    }
    if (byte == kTab) {
      drawn_column += kTabColumns;
    } else if (!IsStyleCode(byte)) {
      const uint16_t marker = byte >= '1' && byte <= '9' ? MarkerOfPickDigit(state, position) : 0;
      if (marker != 0) visit(drawn_column, marker);
      ++drawn_column;
    }
    ++position;
  }
}

// The marker of the pick on the line whose digit is drawn nearest to the column, or 0.
uint16_t NearestPickMarker(const ViewerState& state, uint16_t line, int column) {
  uint16_t nearest = 0;
  int nearest_distance = 0;
  VisitDrawnPicks(state, line, [&](int drawn_column, uint16_t marker) {
    const int distance = std::abs(drawn_column - column);
    if (nearest == 0 || distance < nearest_distance) {
      nearest = marker;
      nearest_distance = distance;
    }
  });
  return nearest;
}

// The document line shown on a text row (2 and down), which may lie outside the document.
int LineOnRow(const ViewerState& state, int row) {
  // Row 2 shows the line after TopLine = BottomLine - R.
  return state.BottomLine - TextRows(state) + (row - 1);
}

void ClickOnText(ViewerState& state, int column, int row) {
  const int line = LineOnRow(state, row);
  if (line < 1 || line > state.LineCount) return;
  if (const uint16_t marker = NearestPickMarker(state, static_cast<uint16_t>(line), column)) {
    GotoMarkerLine(state, marker);
  }
}

std::optional<KeyStroke> HintAt(const ViewerState& state, int column) {
  const bool printing = state.globals.PrinterAllowed || state.globals.FileAllowed;
  for (const Hint& hint : kHints) {
    if (column >= hint.first && column <= hint.last && (printing || !hint.needs_print))
      return hint.key;
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyStroke> ActOnPointer(ViewerState& state, const platform::PointerEvent& event) {
  using platform::PointerAction;
  if (event.action == PointerAction::kWheelDown || event.action == PointerAction::kWheelUp) {
    Scroll(state, event.action == PointerAction::kWheelDown ? keys::kDown : keys::kUp);
    return std::nullopt;
  }
  const int rows = state.globals.ScreenRows;
  if (event.action != PointerAction::kPress || event.button != 0 ||
      event.column > platform::kPageColumns) {
    return std::nullopt;
  }
  if (event.row == rows) return HintAt(state, event.column);
  if (event.row >= 2 && event.row < rows) ClickOnText(state, event.column, event.row);
  return std::nullopt;
}

void ShowScreenPicks(ViewerState& state) {
  std::array<platform::PickCell, platform::kMaxPicksShown> picks;
  std::size_t count = 0;
  for (int row = 2; row < state.globals.ScreenRows; ++row) {
    const int line = LineOnRow(state, row);
    if (line < 1 || line > state.LineCount) continue;
    VisitDrawnPicks(state, static_cast<uint16_t>(line), [&](int column, uint16_t) {
      if (count < picks.size()) picks[count++] = {column, row};
    });
  }
  state.console.machine.ShowPicks(picks.data(), count);
}

}  // namespace viewer
