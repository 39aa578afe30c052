// The header checksum of a Windows program (a PE image): a copy whose block was rewritten
// gets the checksum of its new bytes, so that it stays true for the tools that check it
// (Windows itself checks it only for drivers and system files). A program whose field is 0
// says it carries none, and keeps none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tools {

// The offset of the CheckSum field when the bytes begin a PE image; empty otherwise.
std::optional<std::size_t> PeChecksumOffset(std::string_view file);

// The checksum of the whole file as Windows computes it: the sum of its 16-bit words with the
// carries folded in, the field itself counted as 0, plus the file's length.
uint32_t PeChecksum(std::string_view file, std::size_t field_offset);

}  // namespace tools
