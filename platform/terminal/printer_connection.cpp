// Opening, writing and closing the printer connection with plain system calls.
#include "platform/terminal/printer_connection.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

namespace terminal {
namespace {

// In the child, before exec: what this program ignores or blocks must not reach the spooler.
[[noreturn]] void ExecShell(int input_fd, const std::string& command) {
  dup2(input_fd, STDIN_FILENO);
  const int null_fd = open("/dev/null", O_WRONLY);
  if (null_fd >= 0) {
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
  }
  for (int signal_number :
       {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH}) {
    signal(signal_number, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // A session of its own, without a terminal: a hang-up of ours must not cut a job short, and
  // the command cannot write over the screen (or read keys) through /dev/tty.
  setsid();
  execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

bool PathNamesAFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return !S_ISDIR(info.st_mode);
  return lstat(path.c_str(), &info) == 0;
}

bool IsOwnTerminal(int fd) {
  struct stat output {};
  if (!isatty(fd) || fstat(fd, &output) != 0) return false;
  if (output.st_rdev == makedev(5, 0)) return true;  // /dev/tty: the controlling terminal
  for (int terminal_fd : {STDIN_FILENO, STDOUT_FILENO}) {
    struct stat own {};
    if (isatty(terminal_fd) && fstat(terminal_fd, &own) == 0 && own.st_rdev == output.st_rdev)
      return true;
  }
  return false;
}

bool OpenPathOutput(PrinterConnection& connection, const std::string& path) {
  connection.child = -1;
  if (path.empty()) return false;
  connection.fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (connection.fd >= 0 && IsOwnTerminal(connection.fd)) {
    close(connection.fd);
    connection.fd = -1;
  }
  return connection.fd >= 0;
}

bool OpenCommandOutput(PrinterConnection& connection, const std::string& command) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (child == 0) ExecShell(fds[0], command);
  close(fds[0]);
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  connection.fd = fds[1];
  connection.child = child;
  return true;
}

WriteStep WriteSome(PrinterConnection& connection, const uint8_t* bytes, std::size_t count) {
  WriteStep step;
  if (connection.fd < 0) {
    step.failed = true;
    return step;
  }
  while (step.written < count) {
    const ssize_t n = write(connection.fd, bytes + step.written, count - step.written);
    if (n > 0) {
      step.written += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      step.failed = true;  // an error, or a write that took nothing
      break;
    }
  }
  return step;
}

pid_t ClosePrinterConnection(PrinterConnection& connection) {
  if (connection.fd >= 0) close(connection.fd);
  connection.fd = -1;
  const pid_t child = connection.child;
  connection.child = -1;
  return child;
}

}  // namespace terminal
