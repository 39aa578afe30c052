// The target table. The web viewer is one HTML page whatever the tool's machine; a Linux
// viewer for the host is plain "nolvex", as it is installed on PATH.
#include "tools/embed/targets.h"

#include <array>

namespace tools {
namespace {

struct TargetEntry {
  Target target;
  std::string_view name;
  std::string_view file;  // the viewer's file name when it is not the host's
};

constexpr std::array<TargetEntry, 4> kTargets = {{
    {Target::kLinuxX86_64, "linux-x86_64", "nolvex-linux-x86_64"},
    {Target::kLinuxAarch64, "linux-aarch64", "nolvex-linux-aarch64"},
    {Target::kWindowsX86_64, "windows-x86_64", "nolvex-windows-x86_64.exe"},
    {Target::kWeb, "web", "nolvex.html"},
}};

const TargetEntry& EntryOf(Target target) {
  for (const TargetEntry& entry : kTargets) {
    if (entry.target == target) return entry;
  }
  return kTargets[0];
}

}  // namespace

std::string_view TargetName(Target target) { return EntryOf(target).name; }

std::optional<Target> TargetNamed(std::string_view name) {
  for (const TargetEntry& entry : kTargets) {
    if (entry.name == name) return entry.target;
  }
  return std::nullopt;
}

std::string TargetNames() {
  std::string names;
  for (const TargetEntry& entry : kTargets) {
    if (!names.empty()) names += ", ";
    names += entry.name;
  }
  return names;
}

Target HostTarget() {
#if defined(__aarch64__)
  return Target::kLinuxAarch64;
#else
  return Target::kLinuxX86_64;
#endif
}

std::string ViewerFileName(Target target) {
  if (target == HostTarget()) return "nolvex";
  return std::string(EntryOf(target).file);
}

}  // namespace tools
