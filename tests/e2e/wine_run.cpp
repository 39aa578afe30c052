/*
 * Builds a wine prefix on first use and describes how to run a program in it. UnderWine puts the
 * .exe first among wine's arguments and takes its environment from WineEnvironment, which makes
 * the prefix at most once per process and holds a file lock against other processes.
 */
#include "tests/e2e/wine_run.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kPrefix = NOLVEX_BUILD_DIR "/wine-prefix";

bool MakePrefix() {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    setenv("WINEPREFIX", kPrefix.c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    execl("/usr/bin/wineboot", "wineboot", "--init", nullptr);
    // Reached only if execl fails; the non-zero status makes the parent report failure.
    _exit(127);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace

std::vector<std::string> WineEnvironment() {
  static const bool ready = [] {
    // Close-on-exec keeps wineboot and its children from inheriting the descriptor, which would
    // hold the lock after the close below.
    const int lock = open((kPrefix + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) return false;
    const fs::path made = kPrefix + "/made";  // written once wineboot has finished
    bool done = fs::exists(made);
    if (!done && MakePrefix()) {
      close(open(made.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
      done = true;
    }
    close(lock);
    return done;
  }();
  if (!ready) return {};
  return {"WINEPREFIX=" + kPrefix, "WINEDEBUG=-all"};
}

SessionOptions UnderWine(const std::string& exe, std::vector<std::string> args) {
  SessionOptions options;
  options.program = kWine;
  options.args = {exe};
  options.args.insert(options.args.end(), args.begin(), args.end());
  options.env = WineEnvironment();
  options.waits_visible = false;
  return options;
}

}  // namespace e2e
