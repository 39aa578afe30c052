// One key script run on a program in a pseudo-terminal, the screen taken whole after each
// step: so that a viewer built for another machine (run under an emulator) can be held cell
// for cell against the native one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/pty_session.h"

namespace e2e {

struct KeyStep {
  std::string_view keys;   // sent as they stand
  std::string_view shows;  // waited for on the screen before the screen is taken
};

// The screen as text, one line a row: the glyphs, then each run of cells with the same
// colours and renditions as "column:fg/bg[bru]". Two screens are equal exactly when every
// cell and the cursor's place are. as_seen: only what the reader sees counts (a blank's
// foreground and a hidden cursor's place do not), and a black background is the terminal's
// default, as a console that draws through its own codes shows it.
std::string ScreenDump(const PtySession& session, bool as_seen = false);

struct ScriptRun {
  std::vector<std::string> screens;  // after each step, the first screen included
  std::optional<int> exit_code;      // once the program ended after Esc
};

// Starts the program, waits for `first` on the full screen, runs the steps, then ends it with
// Esc; a step whose text never shows ends the run with what it has. as_seen: the screens as
// ScreenDump takes them so.
ScriptRun RunKeyScript(const SessionOptions& options, std::string_view first,
                       const std::vector<KeyStep>& steps, bool as_seen = false);

// The steps every machine's viewer is held to: a pick, paging, Alt-0, the ends, help, find
// and find again.
const std::vector<KeyStep>& CommonKeyScript();
inline constexpr std::string_view kCommonScriptFirst = "Reading and keys";

}  // namespace e2e
