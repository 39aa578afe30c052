// Messages, yes/no questions and the printing banner on the bottom row. Each writes exactly
// the cells of its text from column 1; what the row held to the right stays visible. In the
// line mode each is a line of the teletype text instead, its blanks at either end left out,
// and a message stands there without the two seconds' wait.
#pragma once

#include <cstdint>
#include <string_view>

#include "viewer/viewer_state.h"

namespace console {

inline constexpr uint8_t MessageAttr = 0xF0;  // black on bright white
inline constexpr uint8_t PromptAttr = 0x1E;   // yellow on blue

// Shows the text and a space for two seconds, then the status line. Keys typed meanwhile
// stay queued. A caller that wants a bell writes the character 7 first.
void ShowMessage(viewer::ViewerState& state, std::string_view text);
// Asks the question with " ? (Y/N) " and waits for Y or N (either case); every other key is
// ignored. Leaves the answer in LastKey and the status line on the row.
bool AskYesNo(viewer::ViewerState& state, std::string_view question);
void ShowPrintBanner(viewer::ViewerState& state);
// A notice that stands while something runs, as the printing banner does.
void ShowBanner(viewer::ViewerState& state, std::string_view text);

// A question or a field's label from column 1 of the bottom row in PromptAttr. In the line
// mode it begins a line of its own, left open for the answer.
void WritePrompt(viewer::ViewerState& state, std::string_view text);
// In the line mode, whether the next key is typed ahead of the prompt just written (it is
// waiting already); false on the page.
bool KeyTypedAhead(viewer::ViewerState& state);
// After the key that answered a prompt, in the line mode: ends the prompt's line, unless the
// display ended it with the key (and so showed the key itself); else the answer, a
// printable character, is written on the line first.
void EndPromptLine(viewer::ViewerState& state, uint8_t answer, bool typed_ahead);

}  // namespace console
