// What the program says about itself: --help and --version, recognised before the colour
// parameter so that they never reach it.
#pragma once

#include <optional>
#include <string>

namespace app {

// The answer to --help or --version as the first parameter, for standard output; empty for
// any other command line, which goes on to the viewer.
std::optional<std::string> AboutProgramText(int argc, char** argv);

}  // namespace app
