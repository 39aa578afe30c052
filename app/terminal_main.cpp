// The program on a Unix terminal, showing the document of its own DocumentImage block; with
// its output going to a pipe or a file, the document as text. What is POSIX's stands here:
// the tests of the descriptors, the file-size signal, and the writes.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "app/embedded_image.h"
#include "app/program_entry.h"
#include "app/text_answers.h"
#include "platform/terminal/run_on_terminal.h"

namespace {

// A terminal opened for reading only (`nolvex 1</dev/tty`) would take no frame: the page would
// run blind. It is written to as a file is, so that the failure is said.
bool WritableTerminal(int fd) { return isatty(fd) && (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY; }

// Plain write(), so that a short write or a full disk is seen.
bool WriteAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

int Write(const app::TextAnswer& answer) {
  return app::ExitCodeAfter(answer, WriteAll(answer.text));
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit (ulimit -f) a write fails with EFBIG instead of killing the
  // program, so `nolvex > file` says why in one line, as every other write failure.
  std::signal(SIGXFSZ, SIG_IGN);
  if (const auto answer = app::AnswerAboutProgram(argc, argv)) return Write(*answer);
  const viewer::DocumentImage image = app::EmbeddedImage();
  if (!WritableTerminal(STDOUT_FILENO)) return Write(app::AnswerWithoutDisplay(image, argc, argv));
  return terminal::RunOnTerminal(
      argc, argv, [image](platform::Machine& machine) { app::ProgramEntry(machine, image); });
}
