// The viewer that nolvex-embed copies when the command line names none: the target's viewer
// in the tool's own folder (an installed pair, or build/), else in the folder of viewers
// installed for the other targets (../lib/nolvex from the tool's folder), else in the same
// two places from each folder of PATH, as an installed pair's tool would find it.
#pragma once

#include <optional>
#include <string>

#include "tools/embed/targets.h"

namespace tools {

std::optional<std::string> FindViewerProgram(Target target);

// The complaint when FindViewerProgram finds none: what was looked for, and where.
std::string MissingViewerMessage(Target target);

}  // namespace tools
