// What nolvex-embed does: make a copy of the viewer for a document, show a document as a
// copy would, or take a copy's document back out. Each returns the process exit code; complaints go
// to the error stream as one line each.
#pragma once

#include <cstdio>

#include "tools/embed/embed_options.h"

namespace tools {

int MakeCopy(const EmbedOptions& options, std::FILE* errors);
// Makes a copy in memory, runs it in this terminal and returns its exit status.
int ViewDocument(const EmbedOptions& options, std::FILE* errors);
int ExtractDocument(const EmbedOptions& options, std::FILE* out, std::FILE* errors);

}  // namespace tools
