// The machines a copy can be made for, each with the file name of its viewer as the project
// builds and installs it. The viewer of the machine the tool runs on is "nolvex"; the others
// carry their target in their name, so that all of them can lie in one folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tools {

enum class Target { kLinuxX86_64, kLinuxAarch64, kWindowsX86_64, kWeb };

// "linux-x86_64", "linux-aarch64", "windows-x86_64", "web".
std::string_view TargetName(Target target);
std::optional<Target> TargetNamed(std::string_view name);
// The names, comma-separated, for messages and --help.
std::string TargetNames();

// The target of the machine this tool was built for: the default.
Target HostTarget();

// The file name of the target's viewer: "nolvex" for the host, else
// "nolvex-linux-aarch64", "nolvex-windows-x86_64.exe", "nolvex.html".
std::string ViewerFileName(Target target);

}  // namespace tools
