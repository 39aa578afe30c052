// Document bytes to UTF-8 text, line by line, following the viewer's reading of the block.
#include "platform/document_as_text.h"

#include <cstdint>

#include "platform/code_page_437.h"

namespace platform {
namespace {

constexpr char kCr = 13;
constexpr uint8_t kTab = 9;
constexpr uint8_t kPickMarker = 15;
constexpr std::size_t kMaxLinesEndingInCr = 6998;  // the viewer's line table holds no more

bool IsTitleKind(char byte) { return byte == '#' || byte == 'p' || byte == 'f'; }
bool IsStyleCode(uint8_t byte) { return byte == 3 || byte == 4 || byte == 5 || byte == 6 || byte == 16 || byte == 17; }
bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

void AppendGlyph(std::string& out, uint8_t byte) {
  if (byte == kTab) {
    out += '\t';
  } else if (byte == 0) {
    out += ' ';  // the PC shows the byte 0 blank
  } else {
    AppendUtf8(out, kCodePage437[byte]);
  }
}

void AppendTitle(std::string& out, std::string_view title) {
  for (const char byte : title) AppendGlyph(out, static_cast<uint8_t>(byte));
  out += '\n';
}

void AppendLine(std::string& out, std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<uint8_t>(line[i]);
    if (byte == kPickMarker) {
      while (i + 1 < line.size() && IsDigit(line[i + 1])) ++i;
    } else if (!IsStyleCode(byte)) {
      AppendGlyph(out, byte);
    }
  }
  out += '\n';
}

}  // namespace

std::string DocumentAsText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  std::size_t position = 0;
  if (!text.empty() && IsTitleKind(text[0])) {
    const std::size_t title_end = std::min(text.find(kCr), text.size());
    AppendTitle(out, text.substr(1, title_end - 1));
    position = std::min(title_end + 1, text.size());
  }
  // Without a final CR the text still ends a line: the last one, or the only, empty one.
  const bool open_last_line = text.empty() || text.back() != kCr;
  for (std::size_t lines = 0;; ++lines) {
    const std::size_t cr = text.find(kCr, position);
    if (cr == std::string_view::npos) {
      if (open_last_line) AppendLine(out, text.substr(position));
      break;
    }
    if (lines == kMaxLinesEndingInCr) break;
    AppendLine(out, text.substr(position, cr - position));
    position = cr + 1;
  }
  return out;
}

}  // namespace platform
