// Find and repeat. The search compares one byte at a time and never steps back: a broken
// partial match starts again with the byte after the one that broke it. Style codes inside a
// match are transparent; a hidden pick target (the marker, any style codes, its digits) takes
// no part in it. ScanPos is the byte last compared; ResumePos the last character of the last
// match, from which R goes on.
#include "viewer/find.h"

#include <array>

#include "console/line_editor.h"
#include "console/messages.h"
#include "console/text_screen.h"
#include "viewer/jump_history.h"
#include "viewer/key_event.h"
#include "viewer/line_table.h"
#include "viewer/page_renderer.h"

namespace viewer {
namespace {

constexpr int kMatchRow = 12;
constexpr int kPromptColumn = 1;
constexpr int kFieldColumn = 7;
constexpr int kLastColumn = platform::kPageColumns;

// Scans from the byte after ScanPos; true when the whole pattern was matched, with ScanPos
// on its last character. A target that would carry the scan past TextEnd ends the search, so
// that its digits are never compared.
bool Scan(ViewerState& state, const console::ShortString& pattern) {
  while (state.Searching) {
    if (state.ScanPos >= state.TextEnd) return false;
    ++state.ScanPos;
    // Targets may follow one another; none of their bytes is ever compared.
    while (DocByte(state, state.ScanPos) == kPickMarker) {
      const uint32_t next =
          PastHiddenTarget(TextBytes(state), uint32_t{state.ScanPos}, PastTextEnd(state));
      if (next > state.TextEnd) {
        state.ScanPos = state.TextEnd;
        return false;
      }
      state.ScanPos = static_cast<uint16_t>(next);
    }
    const uint8_t byte = DocByte(state, state.ScanPos);
    if (UpperCase(byte) == static_cast<uint8_t>(pattern.bytes[state.MatchIndex - 1])) {
      ++state.MatchIndex;
      state.Searching = state.MatchIndex <= state.PatternLen;
    } else if (!IsStyleCode(byte)) {
      state.MatchIndex = 1;
    }
  }
  return true;
}

// The matched characters of the last match: the last PatternLen visible characters up to
// ResumePos, kept in a ring (the character i of `seen` at slot i % PatternLen), with the
// columns where the renderer put them.
struct MatchedCharacters {
  std::array<uint16_t, kFindTextMax> positions{};
  std::array<uint16_t, kFindTextMax> columns{};
  int seen = 0;
};

MatchedCharacters CollectMatch(const ViewerState& state) {
  MatchedCharacters match;
  const int count = state.PatternLen;
  const uint32_t line_start = state.LineTable[state.LineNo - 1];

  // Walks the match's line from its start with the renderer's column rules and the search's
  // idea of which bytes can be matched, keeping the last PatternLen such bytes up to
  // ResumePos: between the first matched character and the last only style codes and hidden
  // targets can stand, so these are exactly the matched characters.
  int column = 1;
  uint32_t hidden_until = 0;  // first position after the target the search passes over
  uint32_t drawn_until = 0;   // first position after the bytes the renderer draws in no column
  for (uint32_t position = line_start; position <= state.ResumePos; ++position) {
    const uint8_t byte = DocByte(state, position);
    if (byte == kPickMarker) {
      hidden_until = PastHiddenTarget(TextBytes(state), position, PastTextEnd(state));
      drawn_until = PastDrawnTarget(TextBytes(state), position, PastTextEnd(state));
      continue;
    }
    if (position >= hidden_until && !IsStyleCode(byte)) {
      match.positions[match.seen % count] = static_cast<uint16_t>(position);
      match.columns[match.seen % count] = static_cast<uint16_t>(column);
      ++match.seen;
    }
    if (position < drawn_until || IsStyleCode(byte)) continue;
    column += byte == kTab ? kTabColumns : 1;
  }
  return match;
}

}  // namespace

void HighlightMatch(ViewerState& state, uint8_t attribute) {
  const int count = state.PatternLen;
  if (count == 0 || state.LineNo < 2) return;
  const int row = state.LineNo < kMatchRow ? state.LineNo : kMatchRow;
  const MatchedCharacters match = CollectMatch(state);
  const int shown = match.seen < count ? match.seen : count;
  for (int i = match.seen - shown; i < match.seen; ++i) {
    const int slot = i % count;
    if (match.columns[slot] > kLastColumn) continue;  // the renderer cut the line before it
    const char character = static_cast<char>(DocByte(state, match.positions[slot]));
    console::FastWrite(state.console, match.columns[slot], row, attribute,
                       std::string_view(&character, 1));
  }
}

uint16_t MatchStart(const ViewerState& state) {
  const int count = state.PatternLen;
  if (count == 0 || state.LineNo < 2) return 0;
  const MatchedCharacters match = CollectMatch(state);
  if (match.seen == 0) return 0;
  const int shown = match.seen < count ? match.seen : count;
  return match.positions[(match.seen - shown) % count];
}

bool SearchFindText(ViewerState& state, bool repeat) {
  console::ShortString pattern = state.globals.FindText;
  for (uint8_t i = 0; i < pattern.length; ++i) {
    pattern.bytes[i] = static_cast<char>(UpperCase(static_cast<uint8_t>(pattern.bytes[i])));
  }
  state.PatternLen = pattern.length;
  state.MatchIndex = 1;
  state.ScanPos = repeat ? state.ResumePos : static_cast<uint16_t>(state.FirstTextPos - 1);
  state.Searching = true;
  if (!Scan(state, pattern)) return false;
  state.ResumePos = state.ScanPos;
  state.LineNo = LineAfterPosition(state, state.ScanPos);
  return true;
}

void RunFind(ViewerState& state, bool repeat) {
  Globals& globals = state.globals;
  console::Console& con = state.console;
  const int bottom_row = globals.ScreenRows;

  if (!repeat) {
    console::FastWrite(con, kPromptColumn, bottom_row, console::PromptAttr, "Find: ");
    const console::ShortString edited = console::EditLine(
        state, kFieldColumn, bottom_row, globals.FindText.view(), kFindTextMax, globals.EditResult);
    globals.FindText.Assign(edited.view().substr(0, kFindTextMax));
    ShowStatusLine(state);
  }
  // R acts on what the last prompt of any kind left: an Esc there cancels it too.
  if (globals.FindText.empty() || globals.EditResult == 0) return;

  console::FastWrite(con, kPromptColumn, bottom_row, console::MakeAttr(15, 1), "Searching . . . ");
  const uint16_t left = TopLine(state);
  const bool found = SearchFindText(state, repeat);
  ShowStatusLine(state);
  ShowLineCounter(state);
  if (!found) {
    console::ShowMessage(state, kNotFoundText);
    return;
  }

  state.BottomLine =
      state.LineNo >= kMatchRow ? static_cast<uint16_t>(state.LineNo - kMatchRow) : 0;
  state.DrawPos = state.LineTable[state.BottomLine + 1];
  RedrawPage(state);
  NoteJumpFrom(state, left);
  ShowLineCounter(state);
  HighlightMatch(state,
                 console::IsColourScreen(con) ? console::MakeAttr(10, 1) : console::MakeAttr(0, 7));
}

}  // namespace viewer
