// What every machine's entry writes as text instead of showing the page: --help and --version,
// recognised before the colour parameter so that they never reach it; and, where the output is
// no display (a pipe or a file), the viewer's answer to a parameter that names no colour
// scheme, or else the document as text. An entry writes the text with its host's own calls,
// so that a short write or a full disk is seen, and ends with ExitCodeAfter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "viewer/document_image.h"

namespace app {

struct TextAnswer {
  std::string text;          // UTF-8, lines ended by \n
  std::string_view subject;  // what a failed write is reported as failing to write
  std::string program;       // the name a failed write's message begins with
};

// The answer to --help or --version as the first parameter; empty for any other command line,
// which goes on to the viewer.
std::optional<TextAnswer> AnswerAboutProgram(int argc, char** argv);

// The text for an output that is no display: the colour answer for a single parameter that
// names no colour scheme, as on a display; otherwise the document of image.
TextAnswer AnswerWithoutDisplay(viewer::DocumentImage image, int argc, char** argv);

// The exit code once the answer was written (0), or could not be (1, after a one-line message
// on standard error naming errno's reason).
int ExitCodeAfter(const TextAnswer& answer, bool written);

}  // namespace app
