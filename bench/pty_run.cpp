// The program is started with forkpty(); a run that counts writes starts it from a tracer
// thread of its own, since only the thread that forked a traced child may drive it, while
// this thread goes on reading the terminal (a program blocked on a full terminal would stop
// the tracer too). The end of an untraced run is seen through a pidfd, to the millisecond.
#include "bench/pty_run.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <future>

namespace bench {

// Drives one child through the master side of its terminal. The constructor returns only once
// Spawn has set the pid and the master descriptor; after that the caller's thread sends keys and
// reads, with Pump the one place that takes in output and stamps its time. In a counting run Trace
// works alongside and hands over the count, the end time and the exited flag through atomics,
// while the plain reaped_ is read only after the tracer is joined. WaitForExit collects the end,
// and the destructor kills a child still running.
double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

namespace {

// The pointers borrow the strings' own storage, so the vector must stay alive and unchanged until
// execve; the closing null is the end mark execve looks for.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

bool IsTerminalWrite(const __ptrace_syscall_info& info) {
  // A system call stops the program at its entry and again at its exit. Counting entries alone
  // counts each call once, and only there are the number and arguments filled in.
  if (info.op != PTRACE_SYSCALL_INFO_ENTRY) return false;
  const bool write_call = info.entry.nr == SYS_write || info.entry.nr == SYS_writev;
  return write_call && (info.entry.args[0] == 1 || info.entry.args[0] == 2);
}

}  // namespace

PtyRun::PtyRun(const PtyOptions& options) {
  if (!options.count_writes) {
    Spawn(options);
    // Should this fail, pid_fd_ stays negative and WaitForExit falls back to asking waitpid every
    // millisecond.
    if (pid_ > 0) pid_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    return;
  }
  std::promise<void> spawned;
  tracer_ = std::thread([this, &options, &spawned] {
    Spawn(options);
    spawned.set_value();
    if (pid_ > 0) Trace();
  });
  // The thread borrows options and spawned from this frame, so the constructor may not return
  // before Spawn is done with them.
  spawned.get_future().wait();
}

PtyRun::~PtyRun() {
  // The kill comes before the join: it is what ends Trace's waitpid loop when the program is still
  // running.
  if (pid_ > 0 && !exited_) kill(pid_, SIGKILL);
  if (tracer_.joinable()) tracer_.join();
  if (pid_ > 0 && !reaped_) waitpid(pid_, nullptr, 0);
  if (pid_fd_ >= 0) close(pid_fd_);
  if (master_ >= 0) close(master_);
}

void PtyRun::Spawn(const PtyOptions& options) {
  std::vector<std::string> argv = options.argv, env = options.env;
  // Built before the fork, so the child has nothing left to allocate before its execve.
  std::vector<char*> argv_pointers = Pointers(argv), env_pointers = Pointers(env);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  started_ms_ = NowMs();
  const pid_t pid = forkpty(&master_, nullptr, nullptr, &size);
  if (pid == 0) {
    // Makes a successful execve stop the child with SIGTRAP, the stop Trace waits for first.
    if (options.count_writes) ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execve(argv_pointers[0], argv_pointers.data(), env_pointers.data());
    _exit(127);
  }
  pid_ = pid;
}

void PtyRun::Trace() {
  int status = 0;
  if (waitpid(pid_, &status, 0) != pid_ || !WIFSTOPPED(status)) {  // stopped at its exec
    exited_ = true;
    reaped_ = true;
    return;
  }
  // TRACESYSGOOD sets bit 0x80 in the signal of a system-call stop: SIGTRAP, 5, arrives as 0x85,
  // which tells it from a real SIGTRAP. EXITKILL ends the program if the tracer goes away.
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
  // Stored before exited_, because WaitForExit reads the time as soon as it sees the flag.
  exit_ms_ = NowMs();
  exited_ = true;
  reaped_ = true;
}

void PtyRun::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Does one read at most. False covers a timeout, an error and a closed terminal alike.
bool PtyRun::Pump(int timeout_ms) {
  pollfd watched{master_, POLLIN, 0};
  if (poll(&watched, 1, timeout_ms) <= 0 || !(watched.revents & POLLIN)) return false;
  char buffer[65536];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  last_byte_ms_ = NowMs();
  output_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

std::string PtyRun::ReadUntilQuiet(int quiet_ms, int deadline_ms) {
  const std::size_t before = output_.size();
  const double deadline = NowMs() + deadline_ms;
  // The quiet period starts to count only after the first byte, so a slow start is not taken for
  // silence. Rounding up keeps a remainder of 0.4 ms from becoming a poll of 0, which would spin.
  while (output_.size() == before && NowMs() < deadline)
    Pump(static_cast<int>(std::ceil(deadline - NowMs())));
  double quiet_since = NowMs();
  while (NowMs() < deadline) {
    const double left = quiet_since + quiet_ms - NowMs();
    if (left <= 0) break;
    if (Pump(static_cast<int>(std::ceil(left)))) quiet_since = NowMs();
  }
  return output_.substr(before);
}

std::optional<double> PtyRun::WaitForExit(int deadline_ms) {
  const double deadline = NowMs() + deadline_ms;
  double ended = 0;
  while (ended == 0) {
    const double left = deadline - NowMs();
    if (left <= 0) return std::nullopt;
    if (tracer_.joinable()) {
      Pump(1);
      if (exited_) ended = exit_ms_;
      continue;
    }
    pollfd watched[2] = {{master_, POLLIN, 0}, {pid_fd_, POLLIN, 0}};
    poll(watched, pid_fd_ >= 0 ? 2 : 1, pid_fd_ >= 0 ? static_cast<int>(std::ceil(left)) : 1);
    // Taken before the output is read, so that reading does not add to the end time.
    const double now = NowMs();
    if (watched[0].revents & POLLIN) Pump(0);
    if (pid_fd_ >= 0 ? (watched[1].revents & POLLIN) != 0
                     : waitpid(pid_, nullptr, WNOHANG) == pid_) {
      if (pid_fd_ < 0) reaped_ = true;
      ended = now;
    }
  }
  // Output may still lie in the terminal after the program has ended.
  while (Pump(0)) {
  }
  if (tracer_.joinable()) {
    tracer_.join();
  } else if (!reaped_) {
    // The pidfd only reports the end; the child stays a zombie until it is waited for.
    waitpid(pid_, nullptr, 0);
    reaped_ = true;
  }
  exited_ = true;
  return ended;
}

}  // namespace bench
