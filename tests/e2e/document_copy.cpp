// nolvex-embed runs as a child process with its arguments passed as they are (no shell), and
// its exit code decides ok().
#include "tests/e2e/document_copy.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace e2e {
namespace {

// Saves the given text in a fresh folder, runs the embed tool on it and keeps the resulting
// program until the object dies. The constructor stops at the first step that fails and leaves ok_
// false, so ok() has to be checked before program() is used.
bool WriteFile(const std::string& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

bool RunToSuccess(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size());
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    execv(argv[0], argv.data());
    // Reached when execv fails. _exit ends the child without running the exit handlers or flushing
    // the stdio buffers it inherited from the test, and 127 makes RunToSuccess return false.
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

DocumentCopy::DocumentCopy(std::string_view raw_text, std::string_view name) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/nolvex-e2e-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return;
  folder_ = pattern;
  source_ = folder_ + "/document.raw";
  program_ = folder_ + "/" + std::string(name);
  if (!WriteFile(source_, raw_text)) return;
  ok_ = RunToSuccess(
      {NOLVEX_EMBED_BINARY, "--raw", "--program", NOLVEX_BINARY, source_, "-o", program_});
}

DocumentCopy::~DocumentCopy() {
  // An empty folder_ means mkdtemp failed, so there is nothing to remove.
  if (folder_.empty()) return;
  unlink(program_.c_str());
  unlink(source_.c_str());
  rmdir(folder_.c_str());
}

}  // namespace e2e
