// Reading the tools' inputs: a regular file by name, or the standard input for "-". Opening
// never blocks, so a FIFO or a device named by mistake is refused before anything is read;
// a read stops at a bound, so a huge input costs no more memory than the bound.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <optional>
#include <string>

namespace tools {

inline constexpr const char* kStandardStream = "-";

struct FileRead {
  std::optional<std::string> bytes;  // at most the bound; empty when error is set
  std::string error;                 // "cannot read PATH: reason"
  mode_t mode = 0;                   // permission bits of a named file
  bool cut = false;                  // the input goes on past the bound
};

// Reads path ("-" for the standard input when standard_input_allowed) up to limit bytes.
FileRead ReadInputFile(const std::string& path, std::size_t limit,
                       bool standard_input_allowed = false);

// What a file of this st_mode is, for messages: "a directory", "a FIFO"...
std::string FileKindName(mode_t mode);

}  // namespace tools
