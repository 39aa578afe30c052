// The entry into the terminal machine: checks the terminal, runs the program on it, and gives
// the terminal back as it was, whichever way the program ends.
#pragma once

#include <functional>

#include "platform/machine.h"

namespace terminal {

// Standard output must be a terminal; keys come from standard input, or from /dev/tty when
// standard input is not a terminal. Returns the program's exit code: the code given to Exit,
// 0 when the program returns, 1 when the terminal cannot be used (too small, unknown, or no
// terminal to read keys from).
int RunOnTerminal(int argc, char** argv, const std::function<void(platform::Machine&)>& program);

}  // namespace terminal
