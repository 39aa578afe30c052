// The child's output goes to unlinked temporary files (or a pty's slave side), read back once
// it has ended, so a large output never blocks on a full pipe.
#include "tests/e2e/captured_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace e2e {
namespace {

int TemporaryFile() {
  char pattern[] = "/tmp/nolvex-captured-XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd >= 0) unlink(pattern);
  return fd;
}

std::string ReadFrom(int fd, bool from_start) {
  if (from_start) lseek(fd, 0, SEEK_SET);
  std::string bytes;
  char buffer[65536];
  while (true) {
    if (!from_start) {
      pollfd ready{fd, POLLIN, 0};
      if (poll(&ready, 1, 0) <= 0) break;  // a pty's master: everything it has now
    }
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace

CapturedRun RunCaptured(const std::vector<std::string>& arguments,
                        const CapturedRunOptions& options) {
  CapturedRun run;
  int master = -1, out = -1;
  if (options.stdout_on_foreign_terminal) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master, &out, nullptr, nullptr, &size) != 0) return run;
  } else {
    out = TemporaryFile();
  }
  const int err = TemporaryFile();
  const int in = open(options.stdin_path.c_str(), O_RDONLY);
  std::vector<std::string> args = arguments;
  std::vector<char*> argv;
  argv.reserve(args.size());
  for (std::string& argument : args) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = options.env;

  const pid_t pid = fork();
  if (pid == 0) {
    setsid();  // no controlling terminal: /dev/tty cannot be opened
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (std::string& entry : env) putenv(entry.data());
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid) {
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  run.out = master >= 0 ? ReadFrom(master, false) : ReadFrom(out, true);
  run.err = ReadFrom(err, true);
  for (const int fd : {master, out, err, in}) {
    if (fd >= 0) close(fd);
  }
  return run;
}

}  // namespace e2e
