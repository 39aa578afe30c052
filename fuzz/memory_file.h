// A file in memory (memfd) that the author tools open by name, as /proc/self/fd/N, so that the
// fuzz targets run the tools' own file paths without touching a disk.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzzing {

class MemoryFile {
 public:
  MemoryFile() : fd_(memfd_create("nolvex-fuzz", MFD_CLOEXEC)) {
    if (fd_ < 0) std::abort();
  }
  ~MemoryFile() {
    if (stream_ != nullptr) std::fclose(stream_);
    close(fd_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

  // Empties the file and writes bytes; the offset of the file's own descriptor goes back to
  // the start, for a writer that writes through Stream().
  void Replace(std::string_view bytes) {
    if (ftruncate(fd_, 0) != 0 || lseek(fd_, 0, SEEK_SET) != 0) std::abort();
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) std::abort();
      done += static_cast<std::size_t>(n);
    }
    if (lseek(fd_, 0, SEEK_SET) != 0) std::abort();
  }

  std::string Contents() const {
    std::string bytes;
    char buffer[65536];
    for (off_t at = 0;;) {
      const ssize_t n = pread(fd_, buffer, sizeof buffer, at);
      if (n < 0) std::abort();
      if (n == 0) return bytes;
      bytes.append(buffer, static_cast<std::size_t>(n));
      at += n;
    }
  }

  // A stream over the file's own descriptor, for a tool that writes to a FILE*.
  std::FILE* Stream() {
    if (stream_ == nullptr) stream_ = fdopen(dup(fd_), "w");
    if (stream_ == nullptr) std::abort();
    return stream_;
  }

 private:
  int fd_;
  std::FILE* stream_ = nullptr;
};

// Where the tools' complaints go: they are expected, and not looked at.
inline std::FILE* Complaints() {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  return sink;
}

}  // namespace fuzzing
