// The tool's own folder comes from /proc/self/exe, so a symlink to the tool or a relative
// start finds the folder the tool really lives in. PATH is searched as the shell searches it,
// except that empty and relative entries are passed over: a copy is never made from a nolvex
// that happens to lie in the current directory. The other targets' viewers are no programs
// of this machine: they need only be readable.
#include "tools/embed/viewer_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace tools {
namespace {

bool IsViewerFile(const std::string& path, bool runnable) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         access(path.c_str(), runnable ? X_OK : R_OK) == 0;
}

std::optional<std::string> ToolFolder() {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return std::nullopt;
  const std::string path(self, static_cast<std::size_t>(length));
  return path.substr(0, path.rfind('/') + 1);
}

// The host's viewer as a program on PATH; another target's also in the viewers' folder of a
// PATH folder, as an installed pair's tool finds it beside itself.
std::optional<std::string> OnPath(const std::string& name, bool host) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (folder.empty() || folder[0] != '/') continue;
    const std::string candidate = std::string(folder) + "/" + name;
    if (IsViewerFile(candidate, host)) return candidate;
    if (host) continue;
    const std::string installed = std::string(folder) + "/" NOLVEX_VIEWERS_FROM_TOOL "/" + name;
    if (IsViewerFile(installed, false)) return installed;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FindViewerProgram(Target target) {
  const std::string name = ViewerFileName(target);
  const bool host = target == HostTarget();
  if (const auto folder = ToolFolder()) {
    for (const std::string& candidate :
         {*folder + name, *folder + NOLVEX_VIEWERS_FROM_TOOL "/" + name}) {
      // A viewer for another machine need not be runnable here (the web page is not).
      if (IsViewerFile(candidate, host)) return candidate;
    }
  }
  return OnPath(name, host);
}

std::string MissingViewerMessage(Target target) {
  const std::string name = ViewerFileName(target);
  const std::string folder = ToolFolder().value_or("");
  const std::string viewers =
      std::filesystem::path(folder + NOLVEX_VIEWERS_FROM_TOOL).lexically_normal().string();
  return "no viewer to copy for " + std::string(TargetName(target)) + ": there is no " + name +
         " beside nolvex-embed or in " + viewers +
         (target == HostTarget() ? ", nor on PATH"
                                 : ", nor in a folder of PATH or its " NOLVEX_VIEWERS_FROM_TOOL) +
         " (name one with --program VIEWER)";
}

}  // namespace tools
