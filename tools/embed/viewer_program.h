// The viewer that nolvex-embed copies when the command line names none: the nolvex that sits
// in the tool's own folder (an installed pair, or build/), else the first nolvex on PATH.
#pragma once

#include <optional>
#include <string>

namespace tools {

std::optional<std::string> FindViewerProgram();

}  // namespace tools
