// Writing the tools' outputs without harming what a name stands for. A new file is written
// to a temporary beside it, flushed and renamed into place; an existing regular file is
// replaced the same way and keeps its permission bits; a symbolic link to a regular file is
// followed and its target replaced, the link kept. An existing file of another kind (a
// device, a FIFO) is written straight through where the caller allows it, else refused.
// On any failure the temporary is removed and an existing file is left as it was.
#pragma once

#include <sys/types.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct OutputRules {
  mode_t new_mode = 0666;      // for a new file, before the umask is taken off
  bool executable = false;     // a program: a replaced file without any run bit gets one
  bool write_through = false;  // an existing device or FIFO is written to directly
};

// Writes the pieces, one after the other, to path; an empty result means done, else the
// one-line reason ("cannot write PATH: ...").
std::optional<std::string> WriteOutputFile(const std::string& path,
                                           const std::vector<std::string_view>& pieces,
                                           const OutputRules& rules);

// Writes the pieces to an open descriptor, such as the standard output.
std::optional<std::string> WriteToDescriptor(int fd, const std::string& name,
                                             const std::vector<std::string_view>& pieces);

// The process's umask, which nothing in the tools changes.
mode_t CurrentUmask();

}  // namespace tools
