// --view: the copy lives in an anonymous memory file (memfd) and is run from there, so no file
// is left behind even if the tool is killed; where memory files are not available it is
// written to a private temporary folder and removed as soon as the program has started. The
// tool waits the way a shell's child does: Ctrl-C and Ctrl-\ from the terminal are the
// copy's to act on, SIGTERM and SIGHUP sent to the tool are passed on to it.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/document_source/output_file.h"
#include "tools/embed/embed_commands.h"
#include "tools/embed/program_copy.h"

namespace tools {

namespace {

volatile sig_atomic_t running_copy = 0;  // the pid a SIGTERM or SIGHUP goes on to

void PassOn(int signal_number) {
  if (running_copy > 0) ::kill(running_copy, signal_number);
}

// Where the copy is run from: a memory file, or a file in a folder of its own.
struct TemporaryProgram {
  int fd = -1;
  std::string folder, path;  // set for a file on the disk

  ~TemporaryProgram() {
    if (fd >= 0) ::close(fd);
    Remove();
  }
  void Remove() {
    if (!path.empty()) ::unlink(path.c_str());
    if (!folder.empty()) ::rmdir(folder.c_str());
    path.clear(), folder.clear();
  }
};

std::optional<std::string> Create(TemporaryProgram& program, const ProgramCopy& copy) {
  program.fd = ::memfd_create("nolvex-view", MFD_CLOEXEC);
  if (program.fd < 0) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/nolvex-view.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
      return "cannot make a temporary copy in " + pattern + ": " + std::strerror(errno);
    program.folder = pattern;
    program.path = pattern + "/copy";
    program.fd = ::open(program.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    if (program.fd < 0) return "cannot make a temporary copy: " + std::string(std::strerror(errno));
  }
  if (auto failed = WriteToDescriptor(program.fd, "the temporary copy", copy.Pieces()))
    return failed;
  if (!program.path.empty()) {
    ::close(program.fd);  // a file open for writing cannot be run
    program.fd = -1;
  }
  return std::nullopt;
}

// The child's side, forked before the tool changed any signal's handling, so the copy gets
// them as the tool found them. An exec that fails sends its errno back through report.
[[noreturn]] void RunCopy(const TemporaryProgram& program, const std::string& name, int report) {
  char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
  if (program.path.empty()) {
    ::fexecve(program.fd, argv, environ);
  } else {
    ::execve(program.path.c_str(), argv, environ);
  }
  const int failure = errno;
  (void)!::write(report, &failure, sizeof failure);
  ::_exit(127);
}

}  // namespace

int ViewDocument(const EmbedOptions& options, std::FILE* errors) {
  const std::optional<ProgramCopy> copy = PrepareCopy(options, errors);
  if (!copy) return kRefused;
  if (copy->web_page) {
    return Refuse(errors, "--view shows the document in this terminal; " + options.program +
                              " is a web page: make the copy with -o and open it in a browser");
  }
  TemporaryProgram program;
  if (const auto failed = Create(program, *copy)) return Refuse(errors, *failed);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0)
    return Refuse(errors, std::string("cannot run the copy: ") + std::strerror(errno));
  std::fflush(errors);
  const pid_t pid = ::fork();
  if (pid < 0) return Refuse(errors, std::string("cannot run the copy: ") + std::strerror(errno));
  if (pid == 0) RunCopy(program, ShownName(options.input), report[1]);
  ::close(report[1]);

  struct sigaction ignore {
  }, pass_on{}, old_int{}, old_quit{}, old_term{}, old_hup{};
  ignore.sa_handler = SIG_IGN;
  pass_on.sa_handler = PassOn;
  running_copy = pid;
  ::sigaction(SIGINT, &ignore, &old_int);
  ::sigaction(SIGQUIT, &ignore, &old_quit);
  ::sigaction(SIGTERM, &pass_on, &old_term);
  ::sigaction(SIGHUP, &pass_on, &old_hup);

  // The report's end closes at the exec: from then on the temporary file is not needed.
  int failure = 0;
  ssize_t got;
  while ((got = ::read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  program.Remove();
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  running_copy = 0;
  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
  ::sigaction(SIGTERM, &old_term, nullptr);
  ::sigaction(SIGHUP, &old_hup, nullptr);
  if (got == static_cast<ssize_t>(sizeof failure))
    return Refuse(errors, std::string("cannot run the copy: ") + std::strerror(failure));
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

}  // namespace tools
