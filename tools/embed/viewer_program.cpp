// The tool's own folder comes from /proc/self/exe, so a symlink to the tool or a relative
// start finds the folder the tool really lives in. PATH is searched as the shell searches it,
// except that empty and relative entries are passed over: a copy is never made from a nolvex
// that happens to lie in the current directory.
#include "tools/embed/viewer_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace tools {
namespace {

constexpr std::string_view kViewerName = "nolvex";

bool IsRunnableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> BesideThisTool() {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return std::nullopt;
  const std::string path(self, static_cast<std::size_t>(length));
  const std::string candidate = path.substr(0, path.rfind('/') + 1) + std::string(kViewerName);
  if (IsRunnableFile(candidate)) return candidate;
  return std::nullopt;
}

std::optional<std::string> OnPath() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (folder.empty() || folder[0] != '/') continue;
    const std::string candidate = std::string(folder) + "/" + std::string(kViewerName);
    if (IsRunnableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FindViewerProgram() {
  if (auto beside = BesideThisTool()) return beside;
  return OnPath();
}

}  // namespace tools
