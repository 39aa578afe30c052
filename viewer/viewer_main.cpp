// Start-up in the order the screen needs it (attribute kept, rows read, adapter class and
// blink switch, palette, cursor hidden, index, first screen), then the key loop, which reads
// every command's key and dispatches it; the editor, the yes/no questions and the printer's
// waits read their own keys until they return to it. Keys are upper-cased before dispatch, so
// extended keys whose scan codes differ only in case act alike. Between keys the loop takes
// the terminal's new sizes (a new layout) and pointer events; while the terminal is too small
// for the page, which the machine then shows in its place, only Esc and Ctrl-Break act.
#include "viewer/viewer_main.h"

#include "console/help_screen.h"
#include "console/text_screen.h"
#include "print/print_dialog.h"
#include "viewer/colour_parameter.h"
#include "viewer/find.h"
#include "viewer/key_event.h"
#include "viewer/line_table.h"
#include "viewer/menu_picks.h"
#include "viewer/page_layout.h"
#include "viewer/page_moves.h"
#include "viewer/page_renderer.h"
#include "viewer/pointer_actions.h"

namespace viewer {
namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kSpace = 32;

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
    console::FastWrite(con, 1, row, con.CurrentAttr, console::RepeatChar(' ', 80).view());
  }
  console::SetCursorPos(con, 1, 1);
  console::ShowCursor(con);
  console::ProgramExitWith(con, 0);
}

void ActOnExtendedKey(ViewerState& state, uint8_t key) {
  switch (key) {
    case 32:
    case 80: MoveLineDown(state); break;
    case 72: MoveLineUp(state); break;
    case 81: MovePageDown(state); break;
    case 73: MovePageUp(state); break;
    case 71:
    case 132: MoveToStart(state); break;
    case 79:
    case 86: MoveToEnd(state); break;
    case 59: console::HelpScreen(state); break;  // F1
    // Alt-1..Alt-3 (scan codes 120..122) arrive upper-cased as 88..90.
    case 88:
    case 89:
    case 90: SelectPick(state, static_cast<uint8_t>(key - 87)); break;
    case 123: case 124: case 125: case 126: case 127:
    case 128: SelectPick(state, static_cast<uint8_t>(key - 119)); break;
    case 129: SelectPick(state, 0); break;
    default: break;
  }
}

void ActOnPlainKey(ViewerState& state, uint8_t key) {
  switch (key) {
    case kEsc: ExitViewer(state);
    case 'F': RunFind(state, false); break;
    case 'R': RunFind(state, true); break;
    case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8':
    case '9': FollowDigitPick(state); break;
    case 'P':
      if (state.globals.PrinterAllowed || state.globals.FileAllowed) {
        print::PrintJob(state);
        ShowStatusLine(state);
      }
      break;
    default: break;
  }
}

// Acts on LastKey, with ExtendedKey telling a scan code from a character.
void ActOnKey(ViewerState& state) {
  if (state.globals.ExtendedKey || state.LastKey == kSpace) {
    ActOnExtendedKey(state, state.LastKey);
  } else {
    ActOnPlainKey(state, state.LastKey);
  }
}

[[noreturn]] void RunKeyLoop(ViewerState& state) {
  bool too_small = false;
  for (;;) {
    ShowLineCounter(state);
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
        if (!too_small || (state.LastKey == kEsc && !state.globals.ExtendedKey)) ActOnKey(state);
        break;
    }
  }
}

}  // namespace

void ViewerMain(console::Console& console, DocumentImage image) {
  Globals globals;
  ViewerState state(console, globals, image);

  globals.FindText = {};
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
  state.PageLength = 66;
  globals.InsertMode = true;
  BuildLineTable(state);
  if (state.FirstTextPos > 1) DrawTitleLine(state);
  ShowStatusLine(state);
  state.BottomLine = 0;
  RedrawPage(state);
  RunKeyLoop(state);
}

}  // namespace viewer
