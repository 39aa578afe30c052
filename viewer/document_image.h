// The DocumentImage: the 30011-byte block that carries the document inside the program.
// Offsets from the block's start, numbers little-endian:
//   0  DocLength (2 bytes)   2  ImageMarker: the byte 5 and "ZZZZZ" (6 bytes)
//   8  DocumentText (30000)  30008..30010  ColourDefaults: status, normal, highlight
// The viewer reads the block through a DocumentImage view and never writes it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace viewer {

inline constexpr std::size_t kDocumentImageSize = 30011;
inline constexpr std::size_t kDocLengthOffset = 0;
inline constexpr std::size_t kImageMarkerOffset = 2;
inline constexpr std::size_t kImageMarkerSize = 6;
inline constexpr std::size_t kDocumentTextOffset = 8;
inline constexpr std::size_t kDocumentTextSize = 30000;
inline constexpr std::size_t kStatusDefaultOffset = 30008;
inline constexpr std::size_t kNormalDefaultOffset = 30009;
inline constexpr std::size_t kHighlightDefaultOffset = 30010;

struct DocumentImage {
  const uint8_t* bytes;  // kDocumentImageSize bytes
};

inline uint16_t DocLength(DocumentImage image) {
  return static_cast<uint16_t>(image.bytes[kDocLengthOffset] |
                               (image.bytes[kDocLengthOffset + 1] << 8));
}

// The length the viewer works with: DocLength held to 1..30000, so that a damaged block
// reads as an empty document or as its whole text area.
inline uint16_t UsableDocLength(DocumentImage image) {
  return std::clamp<uint16_t>(DocLength(image), 1, static_cast<uint16_t>(kDocumentTextSize));
}

// The DocumentText proper: the text area's first UsableDocLength - 1 bytes.
inline std::string_view DocumentTextOf(DocumentImage image) {
  return {reinterpret_cast<const char*>(image.bytes + kDocumentTextOffset),
          UsableDocLength(image) - 1u};
}

// Byte at a 1-based DocumentText position; positions outside the text area read as CR, so
// that a damaged DocLength can never lead a scan out of the block.
inline uint8_t TextByte(DocumentImage image, uint32_t position) {
  if (position < 1 || position > kDocumentTextSize) return 13;
  return image.bytes[kDocumentTextOffset + position - 1];
}

}  // namespace viewer
