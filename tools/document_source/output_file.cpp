// Outputs over POSIX calls: mkstemp in the final target's directory (a rename across file
// systems would not be atomic, and a link's own directory may be another file system), write,
// fchmod, fsync, rename, then fsync of the directory so that the rename itself is on the disk.
// Each message takes errno right after the call that failed.
#include "tools/document_source/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "tools/document_source/input_file.h"

namespace tools {

namespace {

std::string Cannot(const std::string& path, const std::string& why) {
  return "cannot write " + path + ": " + why;
}
std::string CannotNow(const std::string& path) { return Cannot(path, std::strerror(errno)); }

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
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The temporary beside target for mkstemp: target's name and six characters more, its name
// shortened where that would pass the longest name a folder takes.
std::string TemporaryBeside(const std::string& target) {
  constexpr std::size_t kSuffix = sizeof ".XXXXXX" - 1;
  const std::size_t slash = target.rfind('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t kept = std::min(target.size() - name, std::size_t{NAME_MAX} - kSuffix);
  return target.substr(0, name + kept) + ".XXXXXX";
}

// The program's run bits follow its read bits, as chmod a+X would give a file already run.
mode_t WithRunBit(mode_t mode) { return (mode & 0111) != 0 ? mode : mode | ((mode & 0444) >> 2); }

std::optional<std::string> ReplaceAtomically(const std::string& shown, const std::string& target,
                                             const std::vector<std::string_view>& pieces,
                                             mode_t mode, const struct stat* existing) {
  std::string temporary = TemporaryBeside(target);
  const int fd = ::mkstemp(temporary.data());
  // The file itself may be writable; what refuses is its folder, which must take the new one.
  if (fd < 0 && (errno == EACCES || errno == EPERM)) {
    return Cannot(shown, "its folder " + DirectoryOf(target) + " takes no new file (" +
                             std::strerror(errno) +
                             "): the output is made beside it and renamed into place");
  }
  if (fd < 0) return CannotNow(shown);
  const auto fail = [&](std::string message) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return message;
  };
  for (const std::string_view piece : pieces) {
    if (!WriteAll(fd, piece)) return fail(CannotNow(shown));
  }
  // Best effort: root replacing another user's file gives it back to its owner.
  if (existing != nullptr && (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid())) {
    (void)!::fchown(fd, existing->st_uid, existing->st_gid);
  }
  if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) return fail(CannotNow(shown));
  if (::close(fd) != 0) {
    const std::string message = CannotNow(shown);
    ::unlink(temporary.c_str());
    return message;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const std::string message = CannotNow(shown);
    ::unlink(temporary.c_str());
    return message;
  }
  const int directory = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);  // the new file is in place whether or not this reaches the disk
    ::close(directory);
  }
  return std::nullopt;
}

std::optional<std::string> WriteThrough(const std::string& path,
                                        const std::vector<std::string_view>& pieces) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return CannotNow(path);
  std::optional<std::string> failed = WriteToDescriptor(fd, path, pieces);
  if (::close(fd) != 0 && !failed) return CannotNow(path);
  return failed;
}

}  // namespace

mode_t CurrentUmask() {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

std::optional<std::string> WriteToDescriptor(int fd, const std::string& name,
                                             const std::vector<std::string_view>& pieces) {
  for (const std::string_view piece : pieces) {
    if (!WriteAll(fd, piece)) return CannotNow(name);
  }
  return std::nullopt;
}

std::optional<std::string> WriteOutputFile(const std::string& path,
                                           const std::vector<std::string_view>& pieces,
                                           const OutputRules& rules) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) {
    if (errno != ENOENT) return CannotNow(path);
    return ReplaceAtomically(path, path, pieces, rules.new_mode & ~CurrentUmask() & 07777, nullptr);
  }
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) {
    if (errno == ENOENT) return Cannot(path, "it is a symbolic link to a file that does not exist");
    return CannotNow(path);
  }
  if (S_ISDIR(target.st_mode)) return Cannot(path, "it is a directory");
  if (!S_ISREG(target.st_mode)) {
    if (rules.write_through) return WriteThrough(path, pieces);
    return Cannot(path,
                  "it is " + FileKindName(target.st_mode) + "; the output must be a regular file");
  }
  // The output replaces the file by a new one renamed over it, which its folder alone would
  // allow: a file the caller may not write itself (read-only, or another user's, which would
  // become the caller's) is refused, as cp refuses it, and left as it is. Root writes any file
  // and gives a replaced one back to its owner.
  if (::access(path.c_str(), W_OK) != 0) return CannotNow(path);
  if (target.st_uid != ::geteuid() && ::geteuid() != 0)
    return Cannot(path, "it belongs to another user, and its replacement would be yours");
  // A program keeps no set-id bit: the file it was is not the program it becomes.
  const mode_t mode =
      rules.executable ? WithRunBit(target.st_mode & 01777) : target.st_mode & 07777;
  if (!S_ISLNK(link.st_mode)) return ReplaceAtomically(path, path, pieces, mode, &target);
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return CannotNow(path);
  return ReplaceAtomically(path, resolved, pieces, mode, &target);
}

}  // namespace tools
