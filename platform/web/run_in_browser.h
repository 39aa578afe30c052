// The machine's life in the page: made with the rows the window holds, it runs the program,
// which ends through Exit: the page is told, and the program never resumes.
#pragma once

#include <functional>

#include "platform/machine.h"

namespace web {

[[noreturn]] void RunInBrowser(int argc, char** argv,
                               const std::function<void(platform::Machine&)>& program);

}  // namespace web
