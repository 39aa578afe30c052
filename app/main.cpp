// The program on the user's terminal, showing the document of its own DocumentImage block;
// with its output going to a pipe or a file, the document as text.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/about_program.h"
#include "app/program_entry.h"
#include "app/text_output.h"
#include "platform/terminal/run_on_terminal.h"

// The block in the program's initialised data, compiled from document/ and rewritten in the
// file by nolvex-embed for every copy.
extern "C" unsigned char nolvex_document_image[viewer::kDocumentImageSize];

namespace {

// A copy's block differs from the one the compiler saw, so no read of it may be folded:
// the address passes through an empty asm statement the optimiser cannot see through.
const uint8_t* EmbeddedImage() {
  const uint8_t* bytes = nolvex_document_image;
  asm volatile("" : "+r"(bytes));
  return bytes;
}

// A terminal opened for reading only (`nolvex 1</dev/tty`) would take no frame: the page would
// run blind. It is written to as a file is, so that the failure is said.
bool WritableTerminal(int fd) { return isatty(fd) && (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY; }

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit (ulimit -f) a write fails with EFBIG instead of killing the
  // program, so `nolvex > file` says why in one line, as every other write failure.
  std::signal(SIGXFSZ, SIG_IGN);
  if (const auto answer = app::AnswerAboutProgram(argc, argv)) {
    if (std::fputs(answer->c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    std::fprintf(stderr, "nolvex: cannot write the standard output: %s\n", std::strerror(errno));
    return 1;
  }
  const viewer::DocumentImage image{EmbeddedImage()};
  if (!WritableTerminal(STDOUT_FILENO)) return app::WriteDocumentAsText(image, argc, argv);
  return terminal::RunOnTerminal(
      argc, argv, [image](platform::Machine& machine) { app::ProgramEntry(machine, image); });
}
