// The Windows viewer and its copies run under wine, each test in the one wine prefix of the
// build folder: the first test to need it makes it (wineboot takes seconds), under a lock, and
// the others wait for it and share its wine server.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/pty_session.h"

namespace e2e {

inline constexpr const char* kWine = "/usr/bin/wine";

// "WINEPREFIX=..." and the quiet debug channels, once the prefix is ready; empty if it could
// not be made.
std::vector<std::string> WineEnvironment();

// A session that runs the .exe under wine in the pty: wine's console then draws the console's
// cells on the terminal with its own codes.
SessionOptions UnderWine(const std::string& exe, std::vector<std::string> args = {});

}  // namespace e2e
