// The block in a program file. The marker is composed at run time from its parts, so that
// this tool's own code never holds it as one run of bytes.
#include "tools/document_source/image_block.h"

namespace tools {

namespace {

constexpr uint8_t kMarkerLengthByte = 5;
constexpr char kMarkerLetter = 'Z';

// The size test comes first, so a length byte in the last few bytes of the input is turned down
// without reading past the end.
bool MarkerAt(std::string_view bytes, std::size_t offset) {
  if (offset + viewer::kImageMarkerSize > bytes.size()) return false;
  if (static_cast<uint8_t>(bytes[offset]) != kMarkerLengthByte) return false;
  for (std::size_t i = 1; i < viewer::kImageMarkerSize; ++i) {
    if (bytes[offset + i] != kMarkerLetter) return false;
  }
  return true;
}

}  // namespace

// Each length byte is only a candidate, tested in full by MarkerAt. The search resumes one byte
// further on, so a stray length byte just before a marker does not hide it.
std::size_t FindMarker(std::string_view bytes, std::size_t from) {
  for (std::size_t at = bytes.find(static_cast<char>(kMarkerLengthByte), from);
       at != std::string_view::npos;
       at = bytes.find(static_cast<char>(kMarkerLengthByte), at + 1)) {
    if (MarkerAt(bytes, at)) return at;
  }
  return std::string_view::npos;
}

ImageBlock BuildImageBlock(const Document& document) {
  ImageBlock block;
  block.fill(' ');
  const std::size_t doc_length = document.text.size() + 1;
  // Low byte first: a text of 299 bytes gives 300, 0x012C, stored as 2C 01.
  block[viewer::kDocLengthOffset] = static_cast<uint8_t>(doc_length & 0xFF);
  block[viewer::kDocLengthOffset + 1] = static_cast<uint8_t>(doc_length >> 8);
  block[viewer::kImageMarkerOffset] = kMarkerLengthByte;
  for (std::size_t i = 1; i < viewer::kImageMarkerSize; ++i)
    block[viewer::kImageMarkerOffset + i] = kMarkerLetter;
  // The second bound keeps a text longer than its area from running on into the bytes behind it; a
  // shorter one leaves the spaces of the fill after it.
  for (std::size_t i = 0; i < document.text.size() && i < viewer::kDocumentTextSize; ++i) {
    block[viewer::kDocumentTextOffset + i] = static_cast<uint8_t>(document.text[i]);
  }
  block[viewer::kStatusDefaultOffset] = document.colours.status;
  block[viewer::kNormalDefaultOffset] = document.colours.normal;
  block[viewer::kHighlightDefaultOffset] = document.colours.highlight;
  return block;
}

BlockPlace LocateBlock(std::string_view program) {
  const std::size_t first = FindMarker(program, 0);
  if (first == std::string_view::npos)
    return {std::nullopt, "not a Nolvex program: it holds no document block"};
  // Starting one past the first marker is enough to find a second one wherever it stands.
  if (FindMarker(program, first + 1) != std::string_view::npos) {
    return {std::nullopt,
            "it holds more than one document block, where a Nolvex program has one: which to use "
            "is not clear"};
  }
  // The marker lies inside the block, not at its start. The first test must precede the
  // subtraction, which is unsigned and would wrap round for a marker too near the start of the
  // file.
  if (first < viewer::kImageMarkerOffset ||
      first - viewer::kImageMarkerOffset + viewer::kDocumentImageSize > program.size()) {
    return {std::nullopt, "its document block is cut short: the file is damaged"};
  }
  return {first - viewer::kImageMarkerOffset, {}};
}

// block_offset is not checked against the size of program here; it has to be one that LocateBlock
// returned for the same bytes.
BlockContents ReadImageBlock(std::string_view program, std::size_t block_offset) {
  const viewer::DocumentImage image{
      reinterpret_cast<const uint8_t*>(program.data() + block_offset)};
  const uint16_t doc_length = viewer::DocLength(image);
  // A length the viewer would have to hold to 1..30000 (document_image.h).
  if (doc_length != viewer::UsableDocLength(image)) {
    return {std::nullopt, "its document block is damaged: the length it gives, " +
                              std::to_string(doc_length) + ", is outside 1 to 30000"};
  }
  return {Document{
              std::string(viewer::DocumentTextOf(image)),
              {image.bytes[viewer::kStatusDefaultOffset], image.bytes[viewer::kNormalDefaultOffset],
               image.bytes[viewer::kHighlightDefaultOffset]}},
          {}};
}

}  // namespace tools
