// A program run in a pseudo-terminal: the one harness of the end-to-end tests (which read the
// output back through libvterm, tests/e2e/pty_session.h) and of the side-by-side benchmark
// (which times it and counts its write() calls). Keys are written to the terminal, the output
// is read back with the time its last byte came, and what the program is doing can be seen
// from outside: whether it has read every byte sent, whether it sleeps waiting for input.
//
// Times are milliseconds on the monotonic clock (platform/terminal/monotonic_clock.h).
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pty {

struct ProcessOptions {
  std::vector<std::string> argv;  // the program and its arguments
  std::vector<std::string> env;   // the whole environment, "NAME=value"
  int rows = 25, columns = 80;
  std::string stdin_path;  // standard input from this file; empty: the terminal
  // false: the program leads the terminal's session, so its process group is orphaned and
  // nothing could continue it after a stop. true: it runs as a shell's foreground job; the
  // session leader behind it stops when it stops, continues it when continued (SIGCONT), and
  // ends with its status.
  bool job_control = false;
  bool in_background = false;  // with job_control: started as the shell's & starts it
  // Counts the program's write() calls to the terminal: it then runs under ptrace, which
  // slows it, so such a run gives counts, never times.
  bool count_writes = false;
};

// How the process ended: its exit code (128 + n after death by signal n), and when.
struct Ending {
  int code = 0;
  double at_ms = 0;
};

class PtyProcess {
 public:
  explicit PtyProcess(const ProcessOptions& options);
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  bool ok() const { return pid_ > 0; }
  // The child: the program, or with job_control the shell's part that runs it as a job.
  pid_t pid() const { return pid_; }
  // The terminal's foreground process group: the program while it is in the foreground.
  pid_t ProgramPid() const;
  double started_ms() const { return started_ms_; }

  void Send(std::string_view bytes);
  void Resize(int rows, int columns);  // the kernel sends SIGWINCH to the foreground group
  // Sends the signal to the terminal's foreground process group, as a terminal's user does.
  void Signal(int signal_number);
  // Holds the program's output (its writes block, as at a terminal stopped by XOFF), or lets
  // it go on.
  void HoldOutput(bool held);

  // Each piece of output, as it is read.
  void OnOutput(std::function<void(std::string_view)> take) { take_ = std::move(take); }
  // Reads what comes within the time; true when bytes came.
  bool Read(int timeout_ms);
  // Reads everything the program has written so far, what the kernel still passes on
  // included: after a stop or an exit, the whole of its output.
  void CatchUp();
  // Reads until nothing has come for quiet_ms (or the deadline); the bytes that came. The
  // benchmark's frame; a test waits for a condition instead.
  std::string ReadUntilQuiet(int quiet_ms, int deadline_ms = 10000);
  const std::string& output() const { return output_; }
  double last_byte_ms() const { return last_byte_ms_; }

  // Bytes sent that wait in the terminal's input queue.
  int UntakenInput() const;
  // The program has read every byte sent to it: none waits in the queue, and it has read at
  // least as much since the first byte not yet confirmed as was sent, so none is still on
  // its way there.
  bool AllRead() const;
  // The program sleeps in poll() with no time limit (its wait for a key with nothing
  // pending), and has no signal to take.
  bool WaitsWithoutLimit() const;
  // Every byte sent so far has been seen read: the count starts again.
  void ConfirmRead() { unconfirmed_sent_ = 0; }
  // How often the child has blocked (its voluntary context switches).
  long TimesBlocked() const;

  // The ending, or empty at the deadline; all the program wrote has been read by then.
  std::optional<Ending> WaitForExit(int deadline_ms = 10000);
  std::optional<Ending> ending() const { return ending_; }
  // True once the child has stopped (SIGSTOP, Ctrl-Z), with all it wrote before read.
  bool WaitForStop(int deadline_ms = 10000);
  // write() and writev() calls to the terminal so far (count_writes runs only).
  long writes() const { return writes_.load(); }

  // The terminal's modes before the program started, and now.
  const termios& ModesBefore() const { return modes_before_; }
  termios ModesNow() const;

 private:
  void Spawn(const ProcessOptions& options);
  void Trace();
  void Take(const char* bytes, std::size_t count);
  void Reap(int status, double at_ms);

  int master_ = -1;
  int slave_ = -1;  // kept open, so that the modes and the input queue can be read
  pid_t pid_ = -1;
  int pid_fd_ = -1;
  double started_ms_ = 0, last_byte_ms_ = 0;
  std::string output_;
  std::function<void(std::string_view)> take_;
  std::optional<Ending> ending_;
  termios modes_before_{};
  // The bytes sent since they were last confirmed read, and how much the program had read
  // (all its reads, /proc's rchar) before the first of them.
  std::size_t unconfirmed_sent_ = 0;
  unsigned long long read_before_unconfirmed_ = 0;
  // A traced run: the thread that started the program drives it and reaps it.
  std::thread tracer_;
  std::atomic<long> writes_{0};
  std::atomic<bool> traced_exit_{false};
  std::atomic<int> traced_status_{0};
  std::atomic<double> traced_exit_ms_{0};
};

}  // namespace pty
