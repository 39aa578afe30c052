// The child is forked rather than spawned so that its umask and file-size limit can be set
// between fork and exec; its output goes to hidden files of the scratch folder.
#include "tests/e2e/embed_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace e2e {

void EmbedE2e::SetUp() {
  // mkdtemp replaces the X's in place, so the pattern has to be a writable array.
  char pattern[] = "/tmp/nolvex-embed-e2e.XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  dir_ = pattern;
}

void EmbedE2e::TearDown() {
  const std::string remove = "rm -rf '" + dir_ + "'";
  EXPECT_EQ(std::system(remove.c_str()), 0);
}

// A pipe or fork that fails gives a default ToolRun, whose exit code is -1. The output files are
// reused by each call in a test: with append_output, out and err also hold what earlier runs
// wrote.
ToolRun EmbedE2e::Embed(const std::vector<std::string>& arguments,
                        const RunSettings& settings) const {
  std::vector<std::string> all{settings.tool};
  all.insert(all.end(), arguments.begin(), arguments.end());
  // argv points into the strings of all, which must not change or go away before the exec.
  std::vector<char*> argv;
  argv.reserve(all.size());
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int input[2] = {-1, -1};
  // Close-on-exec drops the child's spare copy of the write end; with it open the tool would never
  // see the end of its input. The copy dup2 makes on 0 stays open.
  if (settings.input && ::pipe2(input, O_CLOEXEC) != 0) return {};
  const std::string out_path = Path(".out"), err_path = Path(".err");
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Opened before the switch of user, because the scratch folder is open to its owner only.
    const int out = ::open(
        out_path.c_str(), O_WRONLY | O_CREAT | (settings.append_output ? O_APPEND : O_TRUNC), 0600);
    const int err = ::open(
        err_path.c_str(), O_WRONLY | O_CREAT | (settings.append_output ? O_APPEND : O_TRUNC), 0600);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (settings.input) ::dup2(input[0], 0);
    if (settings.umask) ::umask(*settings.umask);
    // The user goes last: once root is given up, the groups can no longer be changed.
    if (settings.user && (::setgroups(0, nullptr) != 0 || ::setgid(*settings.user) != 0 ||
                          ::setuid(*settings.user) != 0)) {
      ::_exit(126);
    }
    if (settings.file_size_limit) {
      const rlimit limit{static_cast<rlim_t>(*settings.file_size_limit),
                         static_cast<rlim_t>(*settings.file_size_limit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ToolRun run;
  if (pid < 0) return run;
  std::thread feeder;
  if (settings.input) {
    ::close(input[0]);
    // Fed from a thread, so that input larger than the pipe holds cannot keep the loop below from
    // checking the deadline.
    feeder = std::thread([&] {
      std::string_view rest = *settings.input;
      while (!rest.empty()) {
        const ssize_t written = ::write(input[1], rest.data(), rest.size());
        if (written <= 0) break;  // the tool stopped reading
        rest.remove_prefix(static_cast<std::size_t>(written));
      }
      ::close(input[1]);
    });
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &status, 0, &usage);
      // No status from wait4 is -1, so this marks a stopped run and leaves exit_code at -1.
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Joined only after the child has ended: its read end is then gone, and a blocked write returns.
  if (feeder.joinable()) feeder.join();
  // A child ended by signal 11 gives 139.
  if (status != -1)
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.max_rss_kb = usage.ru_maxrss;
  run.out = ReadFile(out_path);
  run.err = ReadFile(err_path);
  return run;
}

void EmbedE2e::MakeCopy(const std::string& source, const std::string& output,
                        std::vector<std::string> options, const std::string& program) const {
  options.insert(options.end(), {"--program", program, source, "-o", output});
  const ToolRun run = Embed(options);
  ASSERT_EQ(run.exit_code, 0) << run.err;
}

std::vector<std::string> EmbedE2e::FilesInDir(const std::string& folder) const {
  std::vector<std::string> names;
  if (DIR* directory = ::opendir(folder.empty() ? dir_.c_str() : folder.c_str())) {
    while (const dirent* entry = ::readdir(directory)) {
      // Skipping dotted names also hides Embed's own .out and .err.
      const std::string name = entry->d_name;
      if (name != "." && name != ".." && name[0] != '.') names.push_back(name);
    }
    ::closedir(directory);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace e2e
