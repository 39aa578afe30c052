// The line mode's key loop and its commands. Every key of the page keeps its meaning here, and
// a letter stands beside each for a terminal without function keys (or an editor's buffer,
// which sends a letter with its line end): N, B, J, K, T, E, G and a digit, M, L, H, Q; W says
// where the reader is. A line end that comes with a key (the display sends whole lines) ends
// the prompt's line; Enter alone is the next page. T is the line mode's TopLine: the number
// of document lines above the page, which is lines T + 1 to T + R.
#include "viewer/line_mode.h"

#include <string_view>

#include "console/line_editor.h"
#include "console/messages.h"
#include "platform/key_codes.h"
#include "print/print_dialog.h"
#include "viewer/find.h"
#include "viewer/jump_history.h"
#include "viewer/key_event.h"
#include "viewer/line_table.h"
#include "viewer/line_text.h"
#include "viewer/menu_picks.h"

namespace viewer {
namespace {

namespace keys = platform::keys;

void WriteText(ViewerState& state, std::string_view text) {
  console::ConsoleWrite(state.console, text);
}

void WriteLine(ViewerState& state, std::string_view text) {
  console::StartOutputLine(state.console);
  WriteText(state, text);
  console::ConsoleWriteLineEnd(state.console);
}

uint16_t LastLineShown(const ViewerState& state) {
  return state.BottomLine < state.LineCount ? state.BottomLine : state.LineCount;
}

// "-- line 23 of 120 --", or at the end "-- line 120 of 120, the end --": the prompt after a
// page, and the answer to W.
void WritePositionPrompt(ViewerState& state) {
  console::StartOutputLine(state.console);
  WriteText(state, "-- line ");
  console::ConsoleWriteNumber(state.console, LastLineShown(state), 0);
  WriteText(state, " of ");
  console::ConsoleWriteNumber(state.console, state.LineCount, 0);
  WriteText(state, state.BottomLine < state.LineCount ? " -- " : ", the end -- ");
}

void WriteShortPrompt(ViewerState& state) {
  console::StartOutputLine(state.console);
  WriteText(state, "-- ");
}

// Writes the lines top + 1 to top + R that the document has (the match's line marked) and
// makes them the page.
void ShowPageAt(ViewerState& state, int top_line, MatchMarks marks = {}) {
  const int rows = TextRows(state);
  for (int line = top_line + 1; line <= top_line + rows && line <= state.LineCount; ++line) {
    WriteDocumentLine(state, static_cast<uint16_t>(line), marks);
  }
  state.BottomLine = static_cast<uint16_t>(top_line + rows);
}

// A jump's page, kept for the way back.
void JumpTo(ViewerState& state, int top_line, MatchMarks marks = {}) {
  const uint16_t left = TopLine(state);
  ShowPageAt(state, top_line, marks);
  NoteJumpFrom(state, left);
}

void FollowMarker(ViewerState& state, uint16_t marker) {
  const uint16_t target = MarkerTargetLine(state, marker);
  if (target == 0) {
    ReportInvalidLineNumber(state);
    return;
  }
  state.LineNo = target;
  JumpTo(state, target - 1);
}

// Alt-1 .. Alt-9 (n), Alt-0 (0): the document's picks, as SelectPick follows them.
void SelectLinePick(ViewerState& state, int pick) {
  if (!HasMenuPicks(state.globals)) return;
  if (pick == 0) {
    if (const uint16_t top_line = MainMenuTopLine(state)) JumpTo(state, top_line - 1);
  } else if (pick <= state.globals.PickCount) {
    FollowMarker(state, state.PickTable[pick]);
  }
}

void AskForPick(ViewerState& state) {
  console::WritePrompt(state, "Pick (1 to 9, 0 the main menu): ");
  const bool typed_ahead = console::KeyTypedAhead(state);
  const uint8_t key = console::ReadPlainKey(state.console);
  console::EndPromptLine(state, key, typed_ahead);
  if (IsDigit(key)) SelectLinePick(state, key - '0');
}

void NextPage(ViewerState& state) {
  if (state.BottomLine >= state.LineCount) return;
  ShowPageAt(state, state.BottomLine);
}

void PageBefore(ViewerState& state) {
  const int top_line = TopLine(state);
  if (top_line == 0) return;
  const int new_top = top_line > TextRows(state) ? top_line - TextRows(state) : 0;
  for (int line = new_top + 1; line <= top_line; ++line) {
    WriteDocumentLine(state, static_cast<uint16_t>(line));
  }
  state.BottomLine = static_cast<uint16_t>(new_top + TextRows(state));
}

void NextLine(ViewerState& state) {
  if (state.BottomLine >= state.LineCount) return;
  ++state.BottomLine;
  WriteDocumentLine(state, state.BottomLine);
}

void LineBefore(ViewerState& state) {
  const uint16_t top_line = TopLine(state);
  if (top_line == 0) return;
  WriteDocumentLine(state, top_line);
  --state.BottomLine;
}

void Find(ViewerState& state, bool repeat) {
  Globals& globals = state.globals;
  if (!repeat) {
    console::WritePrompt(state, "Find: ");
    const console::ShortString typed = console::EditLine(
        state, 1, globals.ScreenRows, globals.FindText.view(), kFindTextMax, globals.EditResult);
    globals.FindText.Assign(typed.view().substr(0, kFindTextMax));
  }
  if (globals.FindText.empty() || globals.EditResult == 0) return;
  if (!SearchFindText(state, repeat)) {
    console::ShowMessage(state, kNotFoundText);
    return;
  }
  const uint16_t match_line = static_cast<uint16_t>(state.LineNo - 1);
  JumpTo(state, match_line - 1, {MatchStart(state), state.ResumePos});
}

void WriteHelp(ViewerState& state) {
  static constexpr std::string_view kKeys[] = {
      "Keys, with a letter beside each for a terminal that lacks it:",
      "  N, Enter, PgDn   the next page          B, PgUp      the page before",
      "  J, Space, Down   the next line          K, Up        the line before the page",
      "  T, Home          the first page         E, End       the last page",
      "  1 to 9           follow the pick with that digit on the page, marked (pick 1)",
      "  G and 1 to 9, Alt-1 to Alt-9   the document's first nine picks",
      "  M, G and 0, Alt-0              the main menu",
      "  L, Backspace, Alt-Left         back to the page before the last jump",
      "  F, R             find text, find it again; the match stands in [[ ]]",
  };
  for (const std::string_view line : kKeys) WriteLine(state, line);
  if (state.globals.PrinterAllowed || state.globals.FileAllowed) {
    WriteLine(state, state.globals.FileAllowed ? "  P                print or write to a file"
                                               : "  P                print");
  }
  WriteLine(state, "  W                where you are      H, ?, F1   this help      Q, Esc   quit");
}

[[noreturn]] void Quit(ViewerState& state) {
  console::StartOutputLine(state.console);
  console::ProgramExitWith(state.console, 0);
}

enum class Prompt { kPosition, kShort };

// Acts on a plain key (ExtendedKey clear), upper-cased; the prompt to write after it.
Prompt ActOnPlainKey(ViewerState& state, uint8_t key) {
  switch (key) {
    case keys::kEsc:
    case 'Q':
      Quit(state);
    case keys::kEnter:
    case console::kLineFeed:
    case 'N':
      NextPage(state);
      return Prompt::kPosition;
    case 'B':
      PageBefore(state);
      return Prompt::kPosition;
    case 'J':
      NextLine(state);
      return Prompt::kShort;
    case 'K':
      LineBefore(state);
      return Prompt::kShort;
    case 'T':
      ShowPageAt(state, 0);
      return Prompt::kPosition;
    case 'E':
      ShowPageAt(state, state.LineCount > TextRows(state) ? state.LineCount - TextRows(state) : 0);
      return Prompt::kPosition;
    case 'G':
      AskForPick(state);
      return Prompt::kPosition;
    case 'M':
      SelectLinePick(state, 0);
      return Prompt::kPosition;
    case 'L':
    case keys::kBackspace: {
      uint16_t top_line = 0;
      if (TakeLastJump(state, top_line)) ShowPageAt(state, top_line);
      return Prompt::kPosition;
    }
    case 'W':
      WritePositionPrompt(state);
      return Prompt::kPosition;
    case 'H':
    case '?':
      WriteHelp(state);
      return Prompt::kShort;
    case 'F':
    case 'R':
      Find(state, key == 'R');
      return Prompt::kPosition;
    case 'P':
      if (state.globals.PrinterAllowed || state.globals.FileAllowed) print::PrintJob(state);
      return Prompt::kShort;
    default:
      if (IsDigit(key) && key != '0') {
        if (const uint16_t marker = PickMarkerOnPage(state, key)) FollowMarker(state, marker);
        return Prompt::kPosition;
      }
      return Prompt::kShort;
  }
}

// Acts on an extended key or Space, as the page's first table does.
Prompt ActOnExtendedKey(ViewerState& state, uint8_t key) {
  switch (key) {
    case keys::kSpace:
    case keys::kDown:
      return ActOnPlainKey(state, 'J');
    case keys::kUp:
      return ActOnPlainKey(state, 'K');
    case keys::kPgDn:
      return ActOnPlainKey(state, 'N');
    case keys::kPgUp:
      return ActOnPlainKey(state, 'B');
    case keys::kHome:
    case keys::kCtrlPgUp:
      return ActOnPlainKey(state, 'T');
    case keys::kEnd:
    case UpperCase(keys::kCtrlPgDn):
      return ActOnPlainKey(state, 'E');
    case keys::kF1:
      return ActOnPlainKey(state, 'H');
    case keys::kAlt0:
      return ActOnPlainKey(state, 'M');
    case keys::kAltLeft:
      return ActOnPlainKey(state, 'L');
    case UpperCase(keys::AltDigit(1)):
    case UpperCase(keys::AltDigit(2)):
    case UpperCase(keys::AltDigit(3)):
      SelectLinePick(state, key - UpperCase(keys::AltDigit(1)) + 1);
      return Prompt::kPosition;
    case keys::AltDigit(4):
    case keys::AltDigit(5):
    case keys::AltDigit(6):
    case keys::AltDigit(7):
    case keys::AltDigit(8):
    case keys::AltDigit(9):
      SelectLinePick(state, key - keys::kAlt1 + 1);
      return Prompt::kPosition;
    default:
      return Prompt::kShort;
  }
}

}  // namespace

void RunLineMode(ViewerState& state) {
  console::Console& con = state.console;
  WriteTitleText(state);
  WriteLine(state, "Line mode: N or Enter for the next page, H for help, Q to quit.");
  ShowPageAt(state, 0);
  Prompt prompt = Prompt::kPosition;
  for (;;) {
    if (!con.mid_line) {
      if (prompt == Prompt::kPosition) {
        WritePositionPrompt(state);
      } else {
        WriteShortPrompt(state);
      }
    }
    const bool typed_ahead = console::KeyTypedAhead(state);
    state.LastKey = UpperCase(ReadKeyEvent(state));
    const bool extended = state.globals.ExtendedKey;
    // A display that sends whole lines sends a typed character with its line end, which then
    // only ends that line; Enter alone is a command.
    if (!extended && state.LastKey >= ' ' && state.LastKey < 127)
      console::TakeLineEndWithKey(con, typed_ahead);
    // A key that writes nothing (a move that cannot be made) leaves the prompt standing.
    prompt = extended || state.LastKey == keys::kSpace ? ActOnExtendedKey(state, state.LastKey)
                                                       : ActOnPlainKey(state, state.LastKey);
  }
}

}  // namespace viewer
