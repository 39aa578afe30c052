// Opening, writing and closing the output channel with plain system calls.
#include "platform/terminal/output_channel.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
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
  for (int signal_number : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH}) {
    signal(signal_number, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  setpgid(0, 0);  // a hang-up of our terminal must not cut a job short
  execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

bool PathNamesAFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return !S_ISDIR(info.st_mode);
  return lstat(path.c_str(), &info) == 0;
}

bool OpenPathOutput(OutputChannel& channel, const std::string& path) {
  if (path.empty()) return false;
  channel.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  channel.child = -1;
  return channel.fd >= 0;
}

bool OpenCommandOutput(OutputChannel& channel, const std::string& command) {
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
  channel.fd = fds[1];
  channel.child = child;
  return true;
}

WriteStep WriteSome(OutputChannel& channel, const uint8_t* bytes, std::size_t count) {
  WriteStep step;
  if (channel.fd < 0) {
    step.failed = true;
    return step;
  }
  while (step.written < count) {
    const ssize_t n = write(channel.fd, bytes + step.written, count - step.written);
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

pid_t CloseChannel(OutputChannel& channel) {
  if (channel.fd >= 0) close(channel.fd);
  channel.fd = -1;
  const pid_t child = channel.child;
  channel.child = -1;
  return child;
}

}  // namespace terminal
