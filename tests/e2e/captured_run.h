// A built program run without a terminal of its own: its standard output and error captured,
// its standard input taken from a file, as a shell's pipes and redirections would give them.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct CapturedRun {
  int exit_code = -1;  // 128 + n after death by signal n
  std::string out, err;
};

struct CapturedRunOptions {
  std::string stdin_path = "/dev/null";
  std::vector<std::string> env;  // "NAME=value" on top of the test's own environment
  // Standard output on a terminal that is not the program's controlling one (a new session
  // without a terminal); out then holds what that terminal received.
  bool stdout_on_foreign_terminal = false;
};

// arguments[0] is the program's path.
CapturedRun RunCaptured(const std::vector<std::string>& arguments,
                        const CapturedRunOptions& options = {});

}  // namespace e2e
