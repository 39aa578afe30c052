// Start-up in the order the screen needs it (attribute kept, rows read, adapter class and
// blink switch, palette, cursor hidden, index, first screen), then the key loop, which reads
// every command's key and dispatches it; the editor, the yes/no questions and the printer's
// waits read their own keys until they return to it. Keys are upper-cased before dispatch, so
// extended keys whose scan codes differ only in case act alike. Between keys the loop takes
// the terminal's new sizes (a new layout) and pointer events; while the terminal is too small
// for the page, which the machine then shows in its place, only Esc and Ctrl-Break act.
// Backspace and Alt-Left, keys without a meaning of their own here, go back to the page the
// last jump left.
// On a display that takes lines only, the start-up hands over to the line mode once the
// document is indexed.
#include "viewer/viewer_main.h"

#include "console/help_screen.h"
#include "console/text_screen.h"
#include "platform/key_codes.h"
#include "print/print_dialog.h"
#include "viewer/colour_parameter.h"
#include "viewer/find.h"
#include "viewer/jump_history.h"
#include "viewer/key_event.h"
#include "viewer/line_mode.h"
#include "viewer/line_table.h"
#include "viewer/menu_picks.h"
#include "viewer/page_layout.h"
#include "viewer/page_moves.h"
#include "viewer/page_renderer.h"
#include "viewer/pointer_actions.h"

namespace viewer {
namespace {

namespace keys = platform::keys;

void SetDefaultPalette(ViewerState& state) {
  if (console::IsColourScreen(state.console)) {
    const uint8_t* bytes = state.image.bytes;
    state.globals.Palette = {bytes[kNormalDefaultOffset], bytes[kHighlightDefaultOffset],
                             bytes[kStatusDefaultOffset]};
  } else {
    state.globals.Palette = console::kMonochromePalette;
  }
}

[[noreturn]] void ExitViewer(ViewerState& state) {
  console::Console& con = state.console;
  console::BlinkOn(con, state.globals.AdapterClass);
  con.CurrentAttr = state.SavedAttr;
  for (int row = 1; row <= state.globals.ScreenRows; ++row) {
    console::FastWrite(con, 1, row, con.CurrentAttr,
                       console::RepeatChar(' ', platform::kPageColumns).view());
  }
  console::SetCursorPos(con, 1, 1);
  console::ShowCursor(con);
  console::ProgramExitWith(con, 0);
}

void ActOnExtendedKey(ViewerState& state, uint8_t key) {
  // Space comes here as well, and acts as Down.
  switch (key) {
    case keys::kSpace:
    case keys::kDown:
      MoveLineDown(state);
      break;
    case keys::kUp:
      MoveLineUp(state);
      break;
    case keys::kPgDn:
      MovePageDown(state);
      break;
    case keys::kPgUp:
      MovePageUp(state);
      break;
    case keys::kHome:
    case keys::kCtrlPgUp:
      MoveToStart(state);
      break;
    case keys::kEnd:
    case UpperCase(keys::kCtrlPgDn):
      MoveToEnd(state);
      break;
    case keys::kF1:
      console::HelpScreen(state);
      break;
    case UpperCase(keys::AltDigit(1)):
      SelectPick(state, 1);
      break;
    case UpperCase(keys::AltDigit(2)):
      SelectPick(state, 2);
      break;
    case UpperCase(keys::AltDigit(3)):
      SelectPick(state, 3);
      break;
    case keys::AltDigit(4):
    case keys::AltDigit(5):
    case keys::AltDigit(6):
    case keys::AltDigit(7):
    case keys::AltDigit(8):
    case keys::AltDigit(9):
      SelectPick(state, static_cast<uint8_t>(key - keys::kAlt1 + 1));
      break;
    case keys::kAlt0:
      SelectPick(state, 0);
      break;
    case keys::kAltLeft:
      GoBack(state);
      break;
    default:
      break;
  }
}

void ActOnPlainKey(ViewerState& state, uint8_t key) {
  switch (key) {
    case keys::kEsc:
      ExitViewer(state);
    case 'F':
      RunFind(state, false);
      break;
    case 'R':
      RunFind(state, true);
      break;
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      FollowDigitPick(state);
      break;
    case keys::kBackspace:
      GoBack(state);
      break;
    case 'P':
      if (state.globals.PrinterAllowed || state.globals.FileAllowed) {
        print::PrintJob(state);
        ShowStatusLine(state);
      }
      break;
    default:
      break;
  }
}

// Acts on LastKey, with ExtendedKey telling a scan code from a character.
void ActOnKey(ViewerState& state) {
  if (state.globals.ExtendedKey || state.LastKey == keys::kSpace) {
    ActOnExtendedKey(state, state.LastKey);
  } else {
    ActOnPlainKey(state, state.LastKey);
  }
}

[[noreturn]] void RunKeyLoop(ViewerState& state) {
  bool too_small = false;
  for (;;) {
    ShowLineCounter(state);
    if (!too_small && state.console.machine.MarksPicks()) ShowScreenPicks(state);
    const LoopInput input = ReadLoopInput(state);
    switch (input.kind) {
      case LoopInput::Kind::kNewSize:
        too_small = !platform::HoldsPage(input.size);
        if (!too_small) LayOutPage(state, input.size.rows);
        break;
      case LoopInput::Kind::kPointer:
        if (too_small) break;
        if (const auto key = ActOnPointer(state, input.pointer)) {
          state.globals.ExtendedKey = key->extended;
          state.LastKey = key->code;
          ActOnKey(state);
        }
        break;
      case LoopInput::Kind::kKey:
        state.LastKey = UpperCase(input.key);
        if (!too_small || (state.LastKey == keys::kEsc && !state.globals.ExtendedKey))
          ActOnKey(state);
        break;
    }
  }
}

}  // namespace

void ViewerMain(console::Console& console, DocumentImage image) {
  Globals globals;
  ViewerState state(console, globals, image);

  globals.FindText = {};
  globals.LineMode = console.machine.LinesOnly();
  state.SavedAttr = console.CurrentAttr;
  globals.ScreenRows = static_cast<uint8_t>(console::WindowBottomRow(console));
  if (!console::IsColourScreen(console)) {
    globals.AdapterClass = 1;
  } else {
    globals.AdapterClass = console::IsEgaOrVga(console) ? 3 : 2;
  }
  console::BlinkOff(console, globals.AdapterClass);
  SetDefaultPalette(state);
  ApplyColourParameter(state);
  console::HideCursor(console);
  state.PageLength = kDefaultPageLength;
  globals.InsertMode = true;
  BuildLineTable(state);
  if (globals.LineMode) RunLineMode(state);
  if (state.FirstTextPos > 1) DrawTitleLine(state);
  ShowStatusLine(state);
  state.BottomLine = 0;
  RedrawPage(state);
  RunKeyLoop(state);
}

}  // namespace viewer
