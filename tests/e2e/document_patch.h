// Rewrites the three ColourDefaults bytes (status, normal, highlight) of a program copy in
// place, after its DocumentImage marker (the byte 5 and "ZZZZZ") and 30000-byte text area.
#pragma once

#include <cstdint>
#include <string>

namespace e2e {

struct DocumentColours {
  uint8_t status = 0x1F, normal = 0x70, highlight = 0x71;
};

// False when the file does not hold exactly one marker or cannot be rewritten.
bool PatchColourDefaults(const std::string& program_path, DocumentColours colours);

}  // namespace e2e
