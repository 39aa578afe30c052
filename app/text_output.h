// The program with no terminal to show its page on: standard output is a pipe or a file, so
// the document goes there as text, as a reader would expect of `nolvex | grep word`.
#pragma once

#include "viewer/document_image.h"

namespace app {

// Writes the document of image to standard output as UTF-8 text and returns the exit code:
// 0, or 1 with a one-line message when the output cannot take it all. A single parameter that
// names no colour scheme gets the viewer's answer instead, as on a terminal.
int WriteDocumentAsText(viewer::DocumentImage image, int argc, char** argv);

}  // namespace app
