// The text answers every entry gives, from the one text conversion the author tool uses too.
#include "app/text_answers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/about_program.h"
#include "console/colour_schemes.h"
#include "platform/program_name.h"
#include "viewer/colour_parameter.h"
#include "viewer/document_as_text.h"

namespace app {
namespace {

// The answers that are not the document say what failed as --help and --version do.
constexpr std::string_view kStandardOutput = "the standard output";
constexpr std::string_view kDocument = "the document";

}  // namespace

std::optional<TextAnswer> AnswerAboutProgram(int argc, char** argv) {
  if (auto text = AboutProgramText(argc, argv))
    return TextAnswer{std::move(*text), kStandardOutput, platform::ProgramName(argv[0])};
  return std::nullopt;
}

TextAnswer AnswerWithoutDisplay(viewer::DocumentImage image, int argc, char** argv) {
  std::string program = platform::ProgramName(argc > 0 ? argv[0] : nullptr);
  if (argc == 2 && !viewer::ColourSchemeNumber(argv[1])) {
    return {"\n" + std::string(viewer::kValidColoursText) +
                std::to_string(console::kHighestColourScheme) + "\n",
            kStandardOutput, std::move(program)};
  }
  return {viewer::DocumentAsText(viewer::DocumentTextOf(image)), kDocument, std::move(program)};
}

int ExitCodeAfter(const TextAnswer& answer, bool written) {
  if (written) return 0;
  const std::string subject(answer.subject);
  std::fprintf(stderr, "%s: cannot write %s: %s\n", answer.program.c_str(), subject.c_str(),
               std::strerror(errno));
  return 1;
}

}  // namespace app
