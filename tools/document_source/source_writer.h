// A Document written out as readable source, the inverse of ReadSource for every document
// the viewer can hold: pick targets come out as line numbers, bytes that would otherwise be
// read as notation come out as escapes.
#pragma once

#include <string>

#include "tools/document_source/document_text.h"

namespace tools {

std::string WriteSource(const Document& document);

}  // namespace tools
