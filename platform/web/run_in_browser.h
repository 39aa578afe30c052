// The machine's life in the page: made with the rows the window holds, running the program
// until it ends, and the page told of the end.
#pragma once

#include <functional>

#include "platform/machine.h"

namespace web {

int RunInBrowser(int argc, char** argv, const std::function<void(platform::Machine&)>& program);

}  // namespace web
