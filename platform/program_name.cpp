// The program's name from argv[0], as it may be printed.
#include "platform/program_name.h"

#include <string_view>

namespace platform {

// Cuts argv[0] down in steps, so that C:\bin\view.EXE gives view; a path that ends in a slash
// leaves nothing and gets kViewerName.
std::string ProgramName(const char* argv0) {
  std::string_view path = argv0 != nullptr ? argv0 : "";
  const std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  constexpr std::string_view kExe = ".exe";
  // Strictly longer, so a file named just .exe keeps its name.
  if (path.size() > kExe.size()) {
    const std::string_view ending = path.substr(path.size() - kExe.size());
    bool is_exe = true;
    for (std::size_t i = 0; i < kExe.size(); ++i) {
      const char c = ending[i];
      is_exe = is_exe && (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == kExe[i];
    }
    if (is_exe) path.remove_suffix(kExe.size());
  }
  if (path.empty()) return kViewerName;
  std::string name(path);
  for (char& c : name) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test.
    if (c < 0x20 || c > 0x7E) c = '?';
  }
  return name;
}

}  // namespace platform
