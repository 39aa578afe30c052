// The entry into the console machine: runs the program on the console the program was started
// in, and gives the console back as it was, whichever way the program ends.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace windows {

// Whether the standard output is a console's screen buffer (not a pipe or a file).
bool OutputIsConsole();
// Writes UTF-8 text to the standard output: as characters to a console, as the bytes they
// are to a pipe or a file. false, with errno saying why, when it could not.
bool WriteStandardOutput(std::string_view text);
// The command line as Windows gives it, in UTF-8, the program's name first.
std::vector<std::string> CommandLineArgs();

// args: the command line in UTF-8, the program's name first. Returns the program's exit code:
// the code given to Exit, 0 when the program returns, 1 when the console cannot be used.
int RunInConsole(const std::vector<std::string>& args,
                 const std::function<void(platform::Machine&)>& program);

}  // namespace windows
