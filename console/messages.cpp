// The bottom row borrowed for a moment: a message shown for two seconds, a yes/no question
// that waits for Y or N, and the banner that stands while output runs. Each ends by putting
// the status line back, and none of them touches the rest of the screen.
#include "console/messages.h"

#include "console/text_screen.h"
#include "viewer/key_event.h"
#include "viewer/page_renderer.h"

namespace console {
namespace {

constexpr unsigned kMessageMilliseconds = 2000;

void WriteOnBottomRow(viewer::ViewerState& state, uint8_t attribute, std::string_view text) {
  FastWrite(state.console, 1, state.globals.ScreenRows, attribute, text);
}

}  // namespace

void ShowMessage(viewer::ViewerState& state, std::string_view text) {
  WriteOnBottomRow(state, MessageAttr, text);
  FastWrite(state.console, 1 + static_cast<int>(text.size()), state.globals.ScreenRows, MessageAttr,
            " ");
  DelayMs(state.console, kMessageMilliseconds);
  viewer::ShowStatusLine(state);
}

bool AskYesNo(viewer::ViewerState& state, std::string_view question) {
  WriteOnBottomRow(state, PromptAttr, question);
  FastWrite(state.console, 1 + static_cast<int>(question.size()), state.globals.ScreenRows,
            PromptAttr, " ? (Y/N) ");
  do {
    // An extended key is no answer: Alt-2 (scan code 121, "y") must not answer Yes.
    state.LastKey = viewer::UpperCase(ReadPlainKey(state.console));
  } while (state.LastKey != 'Y' && state.LastKey != 'N');
  const bool yes = state.LastKey == 'Y';
  viewer::ShowStatusLine(state);
  return yes;
}

void ShowPrintBanner(viewer::ViewerState& state) {
  WriteOnBottomRow(state, PromptAttr, "  PRINTING (press Esc to cancel)  ");
}

}  // namespace console
