// The DocumentImage block inside a program file: finding its marker, building the 30011 bytes
// for a document, and reading a document back out of them. The layout constants are the
// viewer's own (viewer/document_image.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/document_source/document_text.h"
#include "viewer/document_image.h"

namespace tools {

using ImageBlock = std::array<uint8_t, viewer::kDocumentImageSize>;

// Offset of the first marker (the byte 5, then "ZZZZZ") at or after from, or npos.
std::size_t FindMarker(std::string_view bytes, std::size_t from);

// DocLength = text + 1, the marker, the text, spaces to the end of the area, the colours.
// The document must have passed CheckDocumentText.
ImageBlock BuildImageBlock(const Document& document);

struct BlockPlace {
  std::optional<std::size_t> block_offset;  // where the block starts in the file
  std::string error;                        // why there is none
};

// The one block of a program file; an error for no marker, more than one, or a block cut
// short by the end of the file.
BlockPlace LocateBlock(std::string_view program);

// The document of a block. A DocLength outside 1..30000 is an error; the text proper is
// positions 1..DocLength-1.
struct BlockContents {
  std::optional<Document> document;
  std::string error;
};
BlockContents ReadImageBlock(std::string_view program, std::size_t block_offset);

}  // namespace tools
