// Base64 as RFC 4648 writes it, with padding and without line breaks; read back only so.
#include "tools/embed/web_page.h"

#include <array>
#include <cstdint>

namespace tools {
namespace {

// Splits a viewer page into three verbatim pieces of text and two decoded payloads, and joins such
// pieces again. ReadWebPage locates the WebAssembly block, then the source block after it, and
// decodes both; WriteWebPage encodes the payloads passed to it, not the page's own wasm and
// stored. The order of the alphabet serves both directions: the encoder indexes it by six-bit
// value and the decoder inverts it into a table.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Both are offsets into the whole file, so ReadWebPage can cut the file at them and search on from
// end.
struct Block {
  std::size_t begin = 0, end = 0;  // the data between the tags
};

// The data of the block that opens with the tag, or nothing when the page has none.
std::optional<Block> FindBlock(std::string_view file, std::string_view open, std::size_t from) {
  const std::size_t at = file.find(open, from);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t begin = at + open.size();
  const std::size_t end = file.find(kDataBlockClose, begin);
  // An opening tag without a closing one counts as no block.
  if (end == std::string_view::npos) return std::nullopt;
  return Block{begin, end};
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to uint8_t keep a byte of 0x80 or more from being sign-extended over its
    // neighbours' bits.
    const uint32_t n = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i]) << 16) |
                       static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1]) << 8) |
                       static_cast<uint8_t>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(n >> shift) & 63];
  }
  const std::size_t left = bytes.size() - i;
  if (left > 0) {
    // One byte left gives two characters and "==", two give three and "=": "M" (77) becomes
    // "TQ==".
    uint32_t n = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i]) << 16);
    if (left == 2) n |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1]) << 8);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += left == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  std::array<int8_t, 256> value{};
  value.fill(-1);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    value[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  std::string out;
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int count = 0, padding = 0;
  for (const char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    const int8_t v = value[static_cast<uint8_t>(c)];
    if (v < 0 || padding > 0) return std::nullopt;  // outside the alphabet, or data after '='
    bits = (bits << 6) | static_cast<uint32_t>(v);
    if (++count == 4) {
      out += static_cast<char>(bits >> 16);
      out += static_cast<char>((bits >> 8) & 0xFF);
      out += static_cast<char>(bits & 0xFF);
      bits = 0;
      count = 0;
    }
  }
  // Padded to whole groups of four, as EncodeBase64 writes it.
  if (count == 1 || padding > 2 || (count + padding) % 4 != 0) return std::nullopt;
  // Two characters carry 12 bits, of which the low four are filler: "TQ" is 19 and 16, so 1232 >>
  // 4 = 77.
  if (count == 2) out += static_cast<char>(bits >> 4);
  if (count == 3) {
    out += static_cast<char>(bits >> 10);
    out += static_cast<char>((bits >> 2) & 0xFF);
  }
  return out;
}

bool IsWebPage(std::string_view file) {
  return file.find(kWasmBlockOpen) != std::string_view::npos;
}

WebPageRead ReadWebPage(std::string_view file) {
  const std::optional<Block> wasm = FindBlock(file, kWasmBlockOpen, 0);
  if (!wasm) return {std::nullopt, "the page holds no WebAssembly block"};
  // Searching from wasm->end keeps the blocks in order, so the length of middle below cannot wrap.
  const std::optional<Block> source = FindBlock(file, kSourceBlockOpen, wasm->end);
  if (!source) return {std::nullopt, "the page holds no block for the document's source"};
  WebPage page;
  page.head = file.substr(0, wasm->begin);
  page.middle = file.substr(wasm->end, source->begin - wasm->end);
  page.tail = file.substr(source->end);
  std::optional<std::string> decoded =
      DecodeBase64(file.substr(wasm->begin, wasm->end - wasm->begin));
  // The explicit length 4 is needed because the literal starts with a zero byte; shorter data
  // simply compares unequal.
  if (!decoded || decoded->substr(0, 4) != std::string_view("\0asm", 4))
    return {std::nullopt, "the page's WebAssembly block is damaged"};
  page.wasm = std::move(*decoded);
  const std::string_view stored = file.substr(source->begin, source->end - source->begin);
  std::optional<std::string> decoded_source = DecodeBase64(stored);
  // An empty block decodes to an empty string, so a page without a source still reads
  // successfully.
  if (!decoded_source) return {std::nullopt, "the page's source block is damaged"};
  page.stored = std::move(*decoded_source);
  return {std::move(page), {}};
}

std::string WriteWebPage(const WebPage& page, std::string_view wasm, std::string_view stored) {
  std::string out(page.head);
  out += EncodeBase64(wasm);
  out += page.middle;
  out += EncodeBase64(stored);
  out += page.tail;
  return out;
}

}  // namespace tools
