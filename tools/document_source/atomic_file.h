// Whole-file reads and all-or-nothing writes: the output is written to a temporary file beside
// it, flushed to the disk and renamed over the old one, so a reader sees the old file or the
// new one, never half of one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tools {

struct FileRead {
  std::optional<std::string> bytes;
  std::string error;  // "cannot read PATH: reason"
  mode_t mode = 0;    // permission bits of the file read
};

FileRead ReadWholeFile(const std::string& path);

// Writes bytes to path with the permission bits mode; an empty result means done. On any
// failure the temporary file is removed and an existing file at path is left as it was.
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t mode);

}  // namespace tools
