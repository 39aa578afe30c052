// The scheduler and the tools that set it up run as child processes, each the leader of its
// own process group, so that stopping one also ends whatever it started. Every wait has a
// deadline: a scheduler or tool that does not answer is killed rather than hanging the test.
#include "tests/e2e/private_scheduler.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "tests/e2e/file_bytes.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
constexpr const char* kLpstat = "/usr/bin/lpstat";
constexpr const char* kLp = "/usr/bin/lp";
// The scheduler starts every backend through this helper of its program folder.
constexpr const char* kSystemDaemonFolder = "/usr/lib/cups/daemon";
constexpr const char* kQueue = "capture";
constexpr auto kStartDeadline = std::chrono::seconds(30);
constexpr auto kToolDeadline = std::chrono::seconds(30);
constexpr auto kStopDeadline = std::chrono::seconds(15);

// Only the local socket in the private folder: no network port, no browsing. That folder is
// root's alone, so every operation may be allowed to whoever reaches the socket.
constexpr const char* kSchedulerSettings = R"(Listen @/cups.sock
Browsing No
WebInterface No
LogLevel warn
DefaultPolicy open
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy open>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)";

// Every folder and file the scheduler writes, under the private folder. The MIME types stay
// the system's, read only.
constexpr const char* kSchedulerFiles = R"(ServerRoot @/etc
RequestRoot @/spool
TempDir @/spool/tmp
CacheDir @/cache
StateDir @/state
ServerBin @/bin
Printcap @/state/printcap
CreateSelfSignedCerts no
ErrorLog @/log/error_log
AccessLog @/log/access_log
PageLog @/log/page_log
)";

// With no arguments a backend lists the devices it finds; for a job it gets the job's file as
// its sixth argument, or the data on its standard input.
constexpr const char* kCaptureBackend = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'direct capture "Unknown" "Job capture"'; exit 0; }
if [ -n "$6" ]; then cat "$6"; else cat; fi >> @/captured
)";

// The text with every "@" replaced by the folder.
std::string InFolder(std::string_view text, const std::string& folder) {
  std::string result;
  for (char c : text) {
    if (c == '@') {
      result += folder;
    } else {
      result += c;
    }
  }
  return result;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size());
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts a program as the leader of a new process group, its input /dev/null and its output
// (both streams) on output_fd. The environment is exactly the one given.
pid_t StartChild(std::vector<std::string> arguments, std::vector<std::string> environment,
                 int output_fd, bool end_with_parent) {
  const std::vector<char*> argv = Pointers(arguments);
  const std::vector<char*> envp = Pointers(environment);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) {
    if (pid > 0) setpgid(pid, pid);
    return pid;
  }
  setpgid(0, 0);
  // A test process that dies (a crash, a timeout) takes the scheduler with it.
  if (end_with_parent && (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)) _exit(127);
  const int null_fd = open("/dev/null", O_RDONLY);
  dup2(null_fd, STDIN_FILENO);
  dup2(output_fd, STDOUT_FILENO);
  dup2(output_fd, STDERR_FILENO);
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

bool HasExited(pid_t pid) {
  siginfo_t info{};
  // WNOWAIT leaves it a zombie: its group id cannot be reused before the sweep below.
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

// Waits until the process has exited or the deadline passes, then kills what is left of its
// group and reaps it. The exit code, or empty when it had to be killed.
std::optional<int> EndBy(pid_t pid, Clock::time_point deadline) {
  while (!HasExited(pid) && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(-pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return std::nullopt;
}

}  // namespace

std::string PrivateScheduler::Unavailable() {
  if (geteuid() != 0) return "not root: the scheduler runs only as root";
  const std::pair<const char*, const char*> needed[] = {{kCupsd, "cups-daemon"},
                                                        {kSystemDaemonFolder, "cups-daemon"},
                                                        {kLpadmin, "cups-client"},
                                                        {kLpstat, "cups-client"},
                                                        {kLp, "cups-client"}};
  for (const auto& [path, package] : needed) {
    if (access(path, X_OK) != 0) {
      return std::string("no ") + path + ": the package " + package +
             " is not installed (scripts/install-deps.sh installs it)";
    }
  }
  return {};
}

PrivateScheduler::PrivateScheduler() {
  char pattern[] = "/tmp/nvcXXXXXX";  // short: the socket's path has a small limit
  if (mkdtemp(pattern) != nullptr) folder_ = pattern;
}

PrivateScheduler::~PrivateScheduler() {
  Stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

bool PrivateScheduler::Prepare() {
  if (folder_.empty()) {
    tool_output_ += "no temporary folder\n";
    return false;
  }
  std::error_code error;
  for (const char* sub : {"etc", "spool/tmp", "cache", "state", "log", "home", "bin/backend"}) {
    if (fs::create_directories(folder_ + "/" + sub, error); error) break;
  }
  // The scheduler runs a backend only when root owns it and no one else may write it or its
  // folder; mode 0700 makes it run as root, so that it may write into this root-only folder.
  const bool ready =
      !error && chmod((folder_ + "/bin").c_str(), 0755) == 0 &&
      chmod((folder_ + "/bin/backend").c_str(), 0755) == 0 &&
      symlink(kSystemDaemonFolder, (folder_ + "/bin/daemon").c_str()) == 0 &&
      WriteFile(folder_ + "/bin/backend/" + kQueue, InFolder(kCaptureBackend, folder_), 0700) &&
      WriteFile(folder_ + "/etc/cupsd.conf", InFolder(kSchedulerSettings, folder_), 0600) &&
      WriteFile(folder_ + "/etc/cups-files.conf", InFolder(kSchedulerFiles, folder_), 0600);
  if (!ready) tool_output_ += "could not lay out " + folder_ + "\n";
  return ready;
}

bool PrivateScheduler::Start() {
  if (!Prepare()) return false;
  const std::string output = folder_ + "/log/cupsd.out";
  const int output_fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (output_fd < 0) return false;
  pid_ = StartChild(
      {kCupsd, "-f", "-c", folder_ + "/etc/cupsd.conf", "-s", folder_ + "/etc/cups-files.conf"},
      {"PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LC_ALL=C"}, output_fd, true);
  close(output_fd);
  if (pid_ < 0 || !WaitUntilRunning()) return false;
  return RunTool({kLpadmin, "-p", kQueue, "-E", "-v", std::string(kQueue) + ":/"});
}

bool PrivateScheduler::WaitUntilRunning() {
  const Clock::time_point deadline = Clock::now() + kStartDeadline;
  while (Clock::now() < deadline) {
    if (HasExited(pid_)) {
      tool_output_ += "the scheduler ended at its start\n";
      return false;
    }
    if (RunClient({kLpstat, "-r"}).find("scheduler is running") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  tool_output_ += "the scheduler did not answer in time\n";
  return false;
}

std::string PrivateScheduler::RunClient(std::vector<std::string> arguments,
                                        std::optional<int>* exit_code) {
  std::vector<std::string> environment = ClientEnvironment();
  environment.emplace_back("LC_ALL=C");  // answers in English, as they are read here
  const std::string output_path = folder_ + "/log/tool.out";
  const int output_fd = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (output_fd < 0) return {};
  const pid_t pid = StartChild(std::move(arguments), std::move(environment), output_fd, false);
  close(output_fd);
  if (pid < 0) return {};
  const std::optional<int> code = EndBy(pid, Clock::now() + kToolDeadline);
  if (exit_code != nullptr) *exit_code = code;
  return ReadFile(output_path);
}

bool PrivateScheduler::RunTool(std::vector<std::string> arguments) {
  const std::string name = arguments[0];
  std::optional<int> exit_code;
  const std::string output = RunClient(std::move(arguments), &exit_code);
  if (exit_code == 0) return true;
  tool_output_ += name + " failed: " + output + "\n";
  return false;
}

void PrivateScheduler::Stop() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGTERM);
  EndBy(pid_, Clock::now() + kStopDeadline);
  pid_ = -1;
}

std::vector<std::string> PrivateScheduler::ClientEnvironment() const {
  return {"CUPS_SERVER=" + folder_ + "/cups.sock", "LPDEST=" + std::string(kQueue),
          "HOME=" + folder_ + "/home"};
}

std::string PrivateScheduler::Log() const {
  return tool_output_ + ReadFile(folder_ + "/log/cupsd.out") + ReadFile(folder_ + "/log/error_log");
}

}  // namespace e2e
