// Inputs over POSIX calls. A named input is opened with O_NONBLOCK (an open of a FIFO would
// otherwise wait for a writer) and checked with fstat before anything is read; the flag is
// then cleared again, since a regular file never blocks anyway.
#include "tools/document_source/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tools {

namespace {

std::string Cannot(const std::string& path, const std::string& why) {
  return "cannot read " + path + ": " + why;
}

// Reads fd up to limit bytes, then one more to tell whether the input goes on.
FileRead ReadBounded(int fd, const std::string& path, std::size_t limit) {
  FileRead read;
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const std::size_t room = bytes.size() < limit ? limit - bytes.size() : 1;
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, room));
    if (got < 0) {
      if (errno == EINTR) continue;
      read.error = Cannot(path, std::strerror(errno));
      return read;
    }
    if (got == 0) break;
    if (bytes.size() >= limit) {
      read.cut = true;
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  read.bytes = std::move(bytes);
  return read;
}

}  // namespace

std::string FileKindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISREG(mode)) return "a regular file";
  return "not a regular file";
}

FileRead ReadInputFile(const std::string& path, std::size_t limit, bool standard_input_allowed) {
  if (standard_input_allowed && path == kStandardStream)
    return ReadBounded(STDIN_FILENO, "the standard input", limit);
  struct stat info {};
  // A socket cannot be opened at all: name its kind rather than the open's ENXIO.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    FileRead refused;
    refused.error = Cannot(path, "it is " + FileKindName(info.st_mode) + ", not a regular file");
    return refused;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    FileRead failed;
    failed.error = Cannot(path, std::strerror(errno));
    return failed;
  }
  FileRead read;
  // Each failing call reports its errno the same way.
  if (::fstat(fd, &info) != 0) {  // NOLINT(bugprone-branch-clone)
    read.error = Cannot(path, std::strerror(errno));
  } else if (!S_ISREG(info.st_mode)) {  // replaced between the stat and the open
    read.error = Cannot(path, "it is " + FileKindName(info.st_mode) + ", not a regular file");
  } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    read.error = Cannot(path, std::strerror(errno));
  } else {
    read = ReadBounded(fd, path, limit);
    read.mode = info.st_mode & 07777;
  }
  ::close(fd);
  return read;
}

}  // namespace tools
