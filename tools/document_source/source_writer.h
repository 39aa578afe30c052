// A Document written out as readable source, the inverse of ReadSource for every document
// the viewer can hold: pick targets come out as line numbers, bytes that would otherwise be
// read as notation come out as escapes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/document_source/document_text.h"

namespace tools {

std::string WriteSource(const Document& document);

// A colour setting's header line without its line end: "#status: 1F".
std::string ColourSettingLine(std::string_view name, uint8_t value);

}  // namespace tools
