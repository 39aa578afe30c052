// The program's start on any machine: console start-up, screen services, then the viewer.
#pragma once

#include "platform/machine.h"
#include "viewer/document_image.h"

namespace app {

[[noreturn]] void ProgramEntry(platform::Machine& machine, viewer::DocumentImage image);

}  // namespace app
