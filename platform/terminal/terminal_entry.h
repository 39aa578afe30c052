// The terminfo entry of a terminal type, set up as terminfo's current terminal: the system's
// database first (it always wins where it has the type), else the description built into
// the program (builtin_terminfo.h). The caller reads what it needs and frees it with
// del_curterm(cur_term).
#pragma once

namespace terminal {

// For $TERM when term is null. False when neither knows the type (or its entry is damaged).
// Silent: nothing of terminfo's own reaches the standard error.
bool SetUpTerminalEntry(const char* term);

}  // namespace terminal
