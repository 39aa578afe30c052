// The viewer: start-up, the key loop and the exit. ViewerMain owns the ViewerState and the
// run's Globals for the whole run and never returns: Esc ends the program with exit code 0.
#pragma once

#include "console/console.h"
#include "viewer/document_image.h"

namespace viewer {

[[noreturn]] void ViewerMain(console::Console& console, DocumentImage image);

}  // namespace viewer
