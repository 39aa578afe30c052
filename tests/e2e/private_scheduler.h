// A print scheduler of the test's own: cupsd with a private configuration, spool, state and
// program folder under a temporary folder, listening only on a local socket there, with one
// raw queue whose backend appends every job it receives to a file. The system's printers and
// printing setup are neither read nor changed, and the scheduler, with everything it started,
// is gone when the object is (or when the test process dies).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

class PrivateScheduler {
 public:
  // Why a private scheduler cannot run on this machine, or empty when it can.
  static std::string Unavailable();

  PrivateScheduler();
  ~PrivateScheduler();
  PrivateScheduler(const PrivateScheduler&) = delete;
  PrivateScheduler& operator=(const PrivateScheduler&) = delete;

  // Starts the scheduler and adds the queue; false, with Log() saying why, when either fails.
  bool Start();
  // Stops the scheduler and everything it started, waiting a bounded time for them to end.
  void Stop();

  // The client settings that reach this scheduler and make its queue the default destination.
  std::vector<std::string> ClientEnvironment() const;
  // The file the queue's backend appends each job to.
  std::string CapturePath() const { return folder_ + "/captured"; }
  // The scheduler's own messages and those of the tools that set it up.
  std::string Log() const;

 private:
  bool Prepare();
  // Runs a client tool against this scheduler to its end, or kills it at the deadline, and
  // gives its output.
  std::string RunClient(std::vector<std::string> arguments,
                        std::optional<int>* exit_code = nullptr);
  bool RunTool(std::vector<std::string> arguments);  // false, and logged, when it fails
  bool WaitUntilRunning();

  std::string folder_;
  pid_t pid_ = -1;
  std::string tool_output_;
};

}  // namespace e2e
