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

std::string_view WithoutOuterBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// A line of the teletype text, begun after whatever stands.
void WriteLine(viewer::ViewerState& state, std::string_view text) {
  StartOutputLine(state.console);
  ConsoleWrite(state.console, WithoutOuterBlanks(text));
  ConsoleWriteLineEnd(state.console);
}

}  // namespace

void ShowMessage(viewer::ViewerState& state, std::string_view text) {
  if (state.globals.LineMode) {
    WriteLine(state, text);
    return;
  }
  WriteOnBottomRow(state, MessageAttr, text);
  FastWrite(state.console, 1 + static_cast<int>(text.size()), state.globals.ScreenRows, MessageAttr,
            " ");
  DelayMs(state.console, kMessageMilliseconds);
  viewer::ShowStatusLine(state);
}

bool AskYesNo(viewer::ViewerState& state, std::string_view question) {
  constexpr std::string_view kChoices = " ? (Y/N) ";
  if (state.globals.LineMode) {
    WritePrompt(state, question);
    ConsoleWrite(state.console, kChoices);
  } else {
    WriteOnBottomRow(state, PromptAttr, question);
    FastWrite(state.console, 1 + static_cast<int>(question.size()), state.globals.ScreenRows,
              PromptAttr, kChoices);
  }
  bool typed_ahead = false;
  do {
    typed_ahead = KeyTypedAhead(state);
    // An extended key is no answer: Alt-2 (scan code 121, "y") must not answer Yes.
    state.LastKey = viewer::UpperCase(ReadPlainKey(state.console));
  } while (state.LastKey != 'Y' && state.LastKey != 'N');
  const bool yes = state.LastKey == 'Y';
  EndPromptLine(state, state.LastKey, typed_ahead);
  viewer::ShowStatusLine(state);
  return yes;
}

void ShowPrintBanner(viewer::ViewerState& state) {
  ShowBanner(state, "  PRINTING (press Esc to cancel)  ");
}

void ShowBanner(viewer::ViewerState& state, std::string_view text) {
  if (state.globals.LineMode) {
    WriteLine(state, text);
  } else {
    WriteOnBottomRow(state, PromptAttr, text);
  }
}

void WritePrompt(viewer::ViewerState& state, std::string_view text) {
  if (!state.globals.LineMode) {
    WriteOnBottomRow(state, PromptAttr, text);
    return;
  }
  StartOutputLine(state.console);
  // The blank that ends a prompt stays: the answer follows it on the line.
  const std::size_t first = text.find_first_not_of(' ');
  if (first != std::string_view::npos) ConsoleWrite(state.console, text.substr(first));
}

bool KeyTypedAhead(viewer::ViewerState& state) {
  return state.globals.LineMode && KeyAvailable(state.console);
}

void EndPromptLine(viewer::ViewerState& state, uint8_t answer, bool typed_ahead) {
  if (!state.globals.LineMode || TakeLineEndWithKey(state.console, typed_ahead)) return;
  if (answer > ' ' && answer < 127) ConsoleWriteChar(state.console, answer);
  StartOutputLine(state.console);
}

}  // namespace console
