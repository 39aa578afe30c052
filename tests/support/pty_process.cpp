// The program is started on the slave side of openpty() as its session leader; the slave stays
// open here too, so that the terminal's modes and input queue can be read after the program
// has read from it or ended. A run that counts writes starts the program from a tracer thread
// of its own, since only the thread that forked a traced child may drive it, while this thread
// goes on reading the terminal (a program blocked on a full terminal would stop the tracer
// too). The end of an untraced run is seen through a pidfd, to the millisecond.
#include "tests/support/pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <future>
#include <stdexcept>

#include "platform/terminal/monotonic_clock.h"

namespace pty {
namespace {

using terminal::PreciseNowMs;

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size());
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

int ExitCode(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The shell's part in a session with job control: the program as a job of its own, in the
// foreground unless it starts in the background.
[[noreturn]] void RunAsJob(int tty, char** argv, char** envp, bool in_background) {
  signal(SIGTTOU, SIG_IGN);  // handing the terminal over from what becomes the background
  const pid_t job = fork();
  if (job < 0) _exit(127);
  if (job == 0) {
    setpgid(0, 0);
    if (!in_background) tcsetpgrp(tty, getpid());
    signal(SIGTTOU, SIG_DFL);
    execve(argv[0], argv, envp);
    _exit(127);
  }
  setpgid(job, job);
  if (!in_background) tcsetpgrp(tty, job);
  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      _exit(127);
    }
    if (WIFSTOPPED(status)) {
      tcsetpgrp(tty, getpgrp());
      raise(SIGSTOP);  // what the harness sees as the stop; its SIGCONT goes on here, as fg
      tcsetpgrp(tty, job);
      kill(-job, SIGCONT);
    } else if (WIFEXITED(status)) {
      _exit(WEXITSTATUS(status));
    } else {
      signal(WTERMSIG(status), SIG_DFL);
      raise(WTERMSIG(status));
      _exit(128 + WTERMSIG(status));
    }
  }
}

bool IsTerminalWrite(const __ptrace_syscall_info& info) {
  if (info.op != PTRACE_SYSCALL_INFO_ENTRY) return false;
  const bool write_call = info.entry.nr == SYS_write || info.entry.nr == SYS_writev;
  return write_call && (info.entry.args[0] == 1 || info.entry.args[0] == 2);
}

std::ifstream ProcFile(pid_t pid, const char* name) {
  return std::ifstream("/proc/" + std::to_string(pid) + "/" + name);
}

// Everything the process has read, from any file (/proc's rchar); 0 when it cannot be read.
unsigned long long BytesRead(pid_t pid) {
  std::ifstream io = ProcFile(pid, "io");
  std::string name;
  unsigned long long value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return 0;
}

// Signals sent to the process that it has not taken yet (pending and not blocked): a signal
// is pending from its sending until the process takes it, even before it has been woken.
bool SignalPending(pid_t pid) {
  std::ifstream status = ProcFile(pid, "status");
  unsigned long long pending = 0, blocked = 0;
  for (std::string line; std::getline(status, line);) {
    const auto field = [&](const char* name) {
      return line.rfind(name, 0) == 0 ? std::stoull(line.substr(7), nullptr, 16) : 0;
    };
    pending |= field("SigPnd:") | field("ShdPnd:");
    blocked |= field("SigBlk:");
  }
  return (pending & ~blocked) != 0;
}

// The process sleeps in poll() with no time limit (ppoll with none too, as an emulator makes
// the call).
bool PollsWithoutLimit(pid_t pid) {
  std::ifstream call = ProcFile(pid, "syscall");
  std::string number, fds, count, limit;
  if (!(call >> number >> fds >> count >> limit)) return false;
  // poll's limit is an int: -1 shows as its 32 bits.
  if (number == std::to_string(SYS_poll)) return limit == "0xffffffff";
  if (number == std::to_string(SYS_ppoll)) return limit == "0x0";
  return false;
}

}  // namespace

PtyProcess::PtyProcess(const ProcessOptions& options) {
  if (!options.count_writes) {
    Spawn(options);
    if (pid_ > 0) pid_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    return;
  }
  std::promise<void> spawned;
  tracer_ = std::thread([this, &options, &spawned] {
    Spawn(options);
    spawned.set_value();
    if (pid_ > 0) Trace();
  });
  spawned.get_future().wait();
}

PtyProcess::~PtyProcess() {
  if (pid_ > 0 && !ending_ && !traced_exit_) kill(pid_, SIGKILL);
  if (tracer_.joinable()) {
    tracer_.join();
  } else if (pid_ > 0 && !ending_) {
    waitpid(pid_, nullptr, 0);
  }
  if (pid_fd_ >= 0) close(pid_fd_);
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

void PtyProcess::Spawn(const ProcessOptions& options) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
    throw std::runtime_error("openpty failed");
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  tcgetattr(slave_, &modes_before_);
  std::vector<std::string> argv = options.argv, env = options.env;
  std::vector<char*> argv_pointers = Pointers(argv), env_pointers = Pointers(env);
  started_ms_ = PreciseNowMs();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    if (!options.stdin_path.empty()) dup2(open(options.stdin_path.c_str(), O_RDONLY), 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
      signal(signal_number, SIG_DFL);
    const rlimit no_core{0, 0};  // the signal tests must not leave core files behind
    setrlimit(RLIMIT_CORE, &no_core);
    if (options.count_writes) ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    if (options.job_control)
      RunAsJob(slave_, argv_pointers.data(), env_pointers.data(), options.in_background);
    execve(argv_pointers[0], argv_pointers.data(), env_pointers.data());
    _exit(127);
  }
  pid_ = pid;
}

void PtyProcess::Trace() {
  int status = 0;
  if (waitpid(pid_, &status, 0) != pid_ || !WIFSTOPPED(status)) {  // stopped at its exec
    traced_status_ = status;
    traced_exit_ms_ = PreciseNowMs();
    traced_exit_ = true;
    return;
  }
  ptrace(PTRACE_SETOPTIONS, pid_, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  ptrace(PTRACE_SYSCALL, pid_, nullptr, nullptr);
  while (waitpid(pid_, &status, 0) == pid_) {
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    long signal_number = 0;
    if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      __ptrace_syscall_info info{};
      if (ptrace(PTRACE_GET_SYSCALL_INFO, pid_, sizeof info, &info) > 0 && IsTerminalWrite(info))
        ++writes_;
    } else {
      signal_number = WSTOPSIG(status);  // a signal for the program: delivered as it came
    }
    ptrace(PTRACE_SYSCALL, pid_, nullptr, signal_number);
  }
  traced_status_ = status;
  traced_exit_ms_ = PreciseNowMs();
  traced_exit_ = true;
}

pid_t PtyProcess::ProgramPid() const {
  const pid_t foreground = tcgetpgrp(master_);
  return foreground > 0 ? foreground : pid_;
}

void PtyProcess::Send(std::string_view bytes) {
  if (unconfirmed_sent_ == 0) read_before_unconfirmed_ = BytesRead(ProgramPid());
  unconfirmed_sent_ += bytes.size();
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PtyProcess::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtyProcess::Signal(int signal_number) {
  const pid_t foreground = tcgetpgrp(master_);
  kill(foreground > 0 ? -foreground : pid_, signal_number);
}

void PtyProcess::HoldOutput(bool held) { tcflow(slave_, held ? TCOOFF : TCOON); }

void PtyProcess::Take(const char* bytes, std::size_t count) {
  last_byte_ms_ = PreciseNowMs();
  output_.append(bytes, count);
  if (take_) take_(std::string_view(bytes, count));
}

bool PtyProcess::Read(int timeout_ms) {
  pollfd watched{master_, POLLIN, 0};
  if (poll(&watched, 1, timeout_ms) <= 0 || !(watched.revents & POLLIN)) return false;
  char buffer[65536];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  Take(buffer, static_cast<std::size_t>(n));
  return true;
}

// A read that finds nothing has the kernel pass on what is still on its way to the master
// first, so reading until nothing comes gets all that was written.
void PtyProcess::CatchUp() {
  const int flags = fcntl(master_, F_GETFL);
  fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  char buffer[65536];
  for (ssize_t n; (n = read(master_, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);) {
    if (n > 0) Take(buffer, static_cast<std::size_t>(n));
  }
  fcntl(master_, F_SETFL, flags);
}

std::string PtyProcess::ReadUntilQuiet(int quiet_ms, int deadline_ms) {
  const std::size_t before = output_.size();
  const double deadline = PreciseNowMs() + deadline_ms;
  while (output_.size() == before && PreciseNowMs() < deadline)
    Read(static_cast<int>(std::ceil(deadline - PreciseNowMs())));
  double quiet_since = PreciseNowMs();
  while (PreciseNowMs() < deadline) {
    const double left = quiet_since + quiet_ms - PreciseNowMs();
    if (left <= 0) break;
    if (Read(static_cast<int>(std::ceil(left)))) quiet_since = PreciseNowMs();
  }
  return output_.substr(before);
}

int PtyProcess::UntakenInput() const {
  int count = 0;
  return ioctl(slave_, FIONREAD, &count) == 0 ? count : 0;
}

bool PtyProcess::AllRead() const {
  return UntakenInput() == 0 &&
         BytesRead(ProgramPid()) >= read_before_unconfirmed_ + unconfirmed_sent_;
}

bool PtyProcess::WaitsWithoutLimit() const {
  const pid_t program = ProgramPid();
  return !SignalPending(program) && PollsWithoutLimit(program);
}

long PtyProcess::TimesBlocked() const {
  std::ifstream status = ProcFile(pid_, "status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  }
  return -1;
}

void PtyProcess::Reap(int status, double at_ms) {
  CatchUp();
  ending_ = Ending{ExitCode(status), at_ms};
}

std::optional<Ending> PtyProcess::WaitForExit(int deadline_ms) {
  const double deadline = PreciseNowMs() + deadline_ms;
  while (!ending_) {
    const double left = deadline - PreciseNowMs();
    if (left <= 0) return std::nullopt;
    if (tracer_.joinable()) {
      Read(1);
      if (traced_exit_) {
        tracer_.join();
        Reap(traced_status_, traced_exit_ms_);
      }
      continue;
    }
    pollfd watched[2] = {{master_, POLLIN, 0}, {pid_fd_, POLLIN, 0}};
    const bool by_pid_fd = pid_fd_ >= 0;
    poll(watched, by_pid_fd ? 2 : 1, by_pid_fd ? static_cast<int>(std::ceil(left)) : 10);
    const double now = PreciseNowMs();
    if (watched[0].revents & POLLIN) Read(0);
    if (by_pid_fd && !(watched[1].revents & POLLIN)) continue;
    int status = 0;
    if (waitpid(pid_, &status, by_pid_fd ? 0 : WNOHANG) == pid_) Reap(status, now);
  }
  return ending_;
}

bool PtyProcess::WaitForStop(int deadline_ms) {
  const double deadline = PreciseNowMs() + deadline_ms;
  while (!ending_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_) {
      if (WIFSTOPPED(status)) {
        CatchUp();
        return true;
      }
      Reap(status, PreciseNowMs());
      return false;
    }
    const double left = deadline - PreciseNowMs();
    if (left <= 0) return false;
    Read(static_cast<int>(std::min(left, 10.0)));
  }
  return false;
}

termios PtyProcess::ModesNow() const {
  termios modes{};
  tcgetattr(slave_, &modes);
  return modes;
}

}  // namespace pty
