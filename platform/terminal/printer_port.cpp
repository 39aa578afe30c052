// Printer resolution and status over the system: PATH lookups, lpstat, the lp driver's ioctl.
// The spooler probe runs lpstat with a deadline, so that a scheduler that does not answer
// makes the printer "not ready" instead of freezing the dialog.
#include "platform/terminal/printer_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/pc_answers.h"
#include "platform/terminal/monotonic_clock.h"
#include "platform/terminal/printer_connection.h"

namespace terminal {
namespace {

using platform::kPrinterAbsent;
using platform::kPrinterFailed;
using platform::kPrinterReady;

// -s: no "request id" line on our screen; -o raw: the ESC/P bytes reach the printer unfiltered.
constexpr const char* kSpoolerCommand = "lp -s -o raw";
constexpr int kLpstatDeadlineMs = 3000;

bool FoundInPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    std::string candidate(dir.empty() ? std::string_view(".") : dir);
    candidate.append("/").append(program);
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

// Runs lpstat -r -d in the C locale and reads its answer, waiting at most the deadline.
std::string LpstatAnswer() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    const int null_fd = open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
      dup2(null_fd, STDIN_FILENO);
      dup2(null_fd, STDERR_FILENO);
    }
    setenv("LC_ALL", "C", 1);
    execlp("lpstat", "lpstat", "-r", "-d", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string answer;
  const long deadline = NowMs() + kLpstatDeadlineMs;
  while (answer.size() < 4096) {
    const long left = deadline - NowMs();
    if (left <= 0) break;
    pollfd watched{fds[0], POLLIN, 0};
    const int ready = poll(&watched, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[512];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (waitpid(child, nullptr, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  return answer;
}

bool IsDevice(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode));
}

uint8_t DeviceStatus(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 || IsOwnTerminal(fd)) {
    if (fd >= 0) close(fd);
    return kPrinterFailed;
  }
  int port_status = 0;
  uint8_t status = kPrinterReady;
  if (ioctl(fd, LPGETSTATUS, &port_status) == 0) status = PcStatusFromPortStatus(port_status);
  close(fd);
  return status;
}

// A file: ready when it can be opened for writing (a directory cannot), or created in its
// folder. The open leaves out O_TRUNC: looking changes nothing. A name in /dev that is not
// there is a device that is missing (unplugged, its driver not loaded), never a file to make
// there: one made by root would take this job and every later one unseen.
uint8_t FileStatus(const std::string& path) {
  if (access(path.c_str(), F_OK) == 0) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return kPrinterFailed;
    close(fd);
    return kPrinterReady;
  }
  if (path.starts_with("/dev/")) return kPrinterFailed;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  return access(folder.c_str(), W_OK | X_OK) == 0 ? kPrinterReady : kPrinterFailed;
}

}  // namespace

PrinterDestination ResolvePrinter(const PrinterSetting& setting) {
  switch (setting.route) {
    case PrinterRoute::kPath:
    case PrinterRoute::kCommand:
      return {setting.route, setting.target};
    case PrinterRoute::kNone:
      return {};
    case PrinterRoute::kSystemDefault:
      break;
  }
  if (FoundInPath("lp") && FoundInPath("lpstat") && SpoolerCanPrint(LpstatAnswer())) {
    return {PrinterRoute::kCommand, kSpoolerCommand};
  }
  if (access("/dev/lp0", W_OK) == 0) return {PrinterRoute::kPath, "/dev/lp0"};
  return {};
}

uint8_t QueryPrinterStatus(const PrinterDestination& destination) {
  switch (destination.route) {
    case PrinterRoute::kPath:
      return IsDevice(destination.target) ? DeviceStatus(destination.target)
                                          : FileStatus(destination.target);
    case PrinterRoute::kCommand: {
      if (access("/bin/sh", X_OK) != 0) return kPrinterFailed;
      const std::string program = CommandProgram(destination.target);
      return program.empty() || FoundInPath(program) ? kPrinterReady : kPrinterFailed;
    }
    default:
      return kPrinterAbsent;
  }
}

}  // namespace terminal
