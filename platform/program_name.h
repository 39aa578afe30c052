// The name the program was started as, for what it says about itself: a copy made for a
// document (apt-readme) speaks as apt-readme, not as the viewer it was made from.
#pragma once

#include <string>

namespace platform {

inline constexpr const char* kViewerName = "nolvex";

// The last part of argv[0] (after the last / or \, without a trailing .exe), with every byte
// that is not printable ASCII shown as '?', so that no name can send a control code to the
// terminal; kViewerName when argv[0] is missing or empty.
std::string ProgramName(const char* argv0);

}  // namespace platform
