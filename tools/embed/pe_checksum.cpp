// The layout: "MZ", the offset of the PE header at 0x3C, "PE\0\0", the 20-byte file header,
// then the optional header, whose CheckSum sits 64 bytes in for both PE32 and PE32+.
#include "tools/embed/pe_checksum.h"

namespace tools {
namespace {

constexpr std::size_t kHeaderOffsetAt = 0x3C;
constexpr std::size_t kFileHeaderSize = 20;
constexpr std::size_t kChecksumInOptionalHeader = 64;

uint32_t Little32(std::string_view bytes, std::size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace

std::optional<std::size_t> PeChecksumOffset(std::string_view file) {
  if (file.size() < kHeaderOffsetAt + 4 || file.substr(0, 2) != "MZ") return std::nullopt;
  const std::size_t header = Little32(file, kHeaderOffsetAt);
  const std::size_t field = header + 4 + kFileHeaderSize + kChecksumInOptionalHeader;
  if (header > file.size() || field + 4 > file.size()) return std::nullopt;
  if (file.substr(header, 4) != std::string_view("PE\0\0", 4)) return std::nullopt;
  return field;
}

uint32_t PeChecksum(std::string_view file, std::size_t field_offset) {
  uint64_t sum = 0;
  for (std::size_t at = 0; at < file.size(); at += 2) {
    if (at >= field_offset && at < field_offset + 4) continue;
    uint32_t word = static_cast<uint8_t>(file[at]);
    if (at + 1 < file.size())
      word |= static_cast<uint32_t>(static_cast<uint8_t>(file[at + 1])) << 8;
    sum += word;
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint32_t>(sum + file.size());
}

}  // namespace tools
