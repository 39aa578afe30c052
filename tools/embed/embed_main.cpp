// nolvex-embed: the author tool. Reads the command line and runs one command.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/embed/embed_commands.h"
#include "tools/embed/embed_options.h"
#include "tools/embed/viewer_program.h"

namespace {

// --help and --version: an answer that cannot be written is a failure, said as one.
int Answer(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "nolvex-embed: cannot write the standard output: %s\n",
               std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write fails with EFBIG ("File too large") instead of killing the
  // tool, so the temporary output is removed and the reason is said.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const tools::ParsedOptions parsed = tools::ParseEmbedOptions(arguments);
  if (!parsed.options) {
    std::fprintf(stderr, "nolvex-embed: %s (see nolvex-embed --help)\n", parsed.error.c_str());
    return 2;
  }
  tools::EmbedOptions options = *parsed.options;
  switch (options.action) {
    case tools::EmbedAction::kHelp:
      return Answer(tools::kEmbedUsage);
    case tools::EmbedAction::kVersion:
      return Answer("nolvex-embed " NOLVEX_VERSION "\n");
    case tools::EmbedAction::kExtract:
      return tools::ExtractDocument(options, stdout, stderr);
    case tools::EmbedAction::kMakeCopy:
    case tools::EmbedAction::kView:
      break;
  }
  if (options.program.empty()) {
    const tools::Target target = options.target.value_or(tools::HostTarget());
    const std::optional<std::string> viewer = tools::FindViewerProgram(target);
    if (!viewer) {
      std::fprintf(stderr, "nolvex-embed: %s\n", tools::MissingViewerMessage(target).c_str());
      return 1;
    }
    options.program = *viewer;
  }
  if (options.action == tools::EmbedAction::kView) return tools::ViewDocument(options, stderr);
  return tools::MakeCopy(options, stderr);
}
