// One program run in a pseudo-terminal for the side-by-side benchmark: keys written to it, its
// output read back with the time each piece came, its write() calls to the terminal counted
// where asked (the program then runs under ptrace, which slows it: such a run gives counts,
// never times). Times are milliseconds on the monotonic clock.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace bench {

struct PtyOptions {
  std::vector<std::string> argv;
  std::vector<std::string> env;  // the whole environment, "NAME=value"
  int rows = 25, columns = 80;
  bool count_writes = false;
};

double NowMs();

class PtyRun {
 public:
  explicit PtyRun(const PtyOptions& options);
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  bool ok() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  double started_ms() const { return started_ms_; }

  void Send(std::string_view bytes);
  // Reads until nothing has come for quiet_ms (or the deadline); the bytes that came.
  std::string ReadUntilQuiet(int quiet_ms, int deadline_ms = 10000);
  // When the last byte read so far came.
  double last_byte_ms() const { return last_byte_ms_; }
  // Everything the program has written so far.
  const std::string& output() const { return output_; }
  // write() and writev() calls to the terminal so far (count_writes runs only).
  long writes() const { return writes_.load(); }
  // Waits for the program to end, reading its output meanwhile; when it ended, or empty at
  // the deadline.
  std::optional<double> WaitForExit(int deadline_ms = 10000);

 private:
  bool Pump(int timeout_ms);
  void Spawn(const PtyOptions& options);
  void Trace();

  int master_ = -1;
  pid_t pid_ = -1;
  double started_ms_ = 0;
  double last_byte_ms_ = 0;
  std::string output_;
  std::atomic<long> writes_{0};
  std::atomic<bool> exited_{false};
  std::atomic<double> exit_ms_{0};
  int pid_fd_ = -1;
  std::thread tracer_;
  bool reaped_ = false;
};

}  // namespace bench
