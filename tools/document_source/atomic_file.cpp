// Reads and atomic writes over POSIX calls: mkstemp in the output's directory (a rename
// across file systems would not be atomic), write, fchmod, fsync, rename, then fsync of the
// directory so that the rename itself is on the disk.
#include "tools/document_source/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tools {

namespace {

// Reads a regular file whole into memory, and replaces a file by way of a temporary one. Failures
// come back as text built from errno, so Reason must run before any other call that may change
// errno. In the write, the order of steps matters: contents, permissions and flush are finished on
// the temporary file before the rename makes it visible at the path.
std::string Reason() { return std::strerror(errno); }

// "out.txt" gives ".", "/out.txt" gives "/" and "a/b/out.txt" gives "a/b".
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take fewer bytes than asked: if 4096 of 10000 go out, the next turn offers the
    // other 5904.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

FileRead ReadWholeFile(const std::string& path) {
  FileRead read;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    read.error = "cannot read " + path + ": " + Reason();
    return read;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    read.error = "cannot read " + path + ": " + (S_ISDIR(info.st_mode) ? std::string("it is a directory") : Reason());
    ::close(fd);
    return read;
  }
  // The mask drops the file type: 0100644 becomes 0644. Set-user-ID, set-group-ID and sticky bits
  // stay.
  read.mode = info.st_mode & 07777;
  std::string bytes;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      read.error = "cannot read " + path + ": " + Reason();
      ::close(fd);
      return read;
    }
    if (got == 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  // Set on success alone, so an empty file gives an empty string while a failed read leaves the
  // optional without a value.
  read.bytes = std::move(bytes);
  return read;
}

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t mode) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) return "cannot write " + path + ": it is a directory";
  std::string temporary = path + ".XXXXXX";
  // Replaces the X's in place, so temporary then holds the real name that unlink and rename need.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return "cannot write " + path + ": " + Reason();
  const auto fail = [&]() {
    // The message is built first because close and unlink may overwrite errno.
    const std::string message = "cannot write " + path + ": " + Reason();
    ::close(fd);
    ::unlink(temporary.c_str());
    return message;
  };
  if (!WriteAll(fd, bytes)) return fail();
  // mkstemp creates the file for its owner alone; the mode is set here, before the rename, so the
  // file never appears at path with the wrong permissions.
  if (::fchmod(fd, mode) != 0) return fail();
  if (::fsync(fd) != 0) return fail();
  // Does not go through fail, which would close the descriptor a second time.
  if (::close(fd) != 0) {
    const std::string message = "cannot write " + path + ": " + Reason();
    ::unlink(temporary.c_str());
    return message;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string message = "cannot write " + path + ": " + Reason();
    ::unlink(temporary.c_str());
    return message;
  }
  const int directory = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);  // best effort: the new file is in place whether or not this reaches the disk
    ::close(directory);
  }
  return std::nullopt;
}

}  // namespace tools
