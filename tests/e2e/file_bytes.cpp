/*
 * Moves whole files between disk and strings without translating bytes, and sets a written file's
 * mode with chmod after closing it, whatever the umask.
 */
#include "tests/e2e/file_bytes.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace e2e {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool WriteFile(const std::string& path, const std::string& bytes, mode_t mode) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!(out << bytes)) return false;
  }
  return chmod(path.c_str(), mode) == 0;
}

}  // namespace e2e
