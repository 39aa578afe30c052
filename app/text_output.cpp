// Text output: the one text conversion the author tool uses too, written with plain write()
// so that a short write or a full disk is seen and reported.
#include "app/text_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/colour_schemes.h"
#include "viewer/colour_parameter.h"
#include "viewer/document_as_text.h"

namespace app {
namespace {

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

}  // namespace

int WriteDocumentAsText(viewer::DocumentImage image, int argc, char** argv) {
  if (argc == 2 && !viewer::ColourSchemeNumber(argv[1])) {
    const std::string answer = "\n" + std::string(viewer::kValidColoursText) +
                               std::to_string(console::kHighestColourScheme) + "\n";
    if (WriteAll(answer)) return 0;
    // The answer is not the document: say what failed as --help and --version do.
    std::fprintf(stderr, "nolvex: cannot write the standard output: %s\n", std::strerror(errno));
    return 1;
  }
  if (WriteAll(viewer::DocumentAsText(viewer::DocumentTextOf(image)))) return 0;
  std::fprintf(stderr, "nolvex: cannot write the document: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace app
