// nolvex-embed: the author tool. Reads the command line and runs one command.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/embed/embed_commands.h"
#include "tools/embed/embed_options.h"
#include "tools/embed/viewer_program.h"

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
      std::fputs(tools::kEmbedUsage, stdout);
      return 0;
    case tools::EmbedAction::kVersion:
      std::puts("nolvex-embed " NOLVEX_VERSION);
      return 0;
    case tools::EmbedAction::kExtract:
      return tools::ExtractDocument(options, stdout, stderr);
    case tools::EmbedAction::kMakeCopy:
    case tools::EmbedAction::kView:
      break;
  }
  if (options.program.empty()) {
    const std::optional<std::string> viewer = tools::FindViewerProgram();
    if (!viewer) {
      std::fputs(
          "nolvex-embed: no viewer to copy: there is no nolvex beside nolvex-embed or on PATH"
          " (name one with --program VIEWER)\n",
          stderr);
      return 1;
    }
    options.program = *viewer;
  }
  if (options.action == tools::EmbedAction::kView) return tools::ViewDocument(options, stderr);
  return tools::MakeCopy(options, stderr);
}
