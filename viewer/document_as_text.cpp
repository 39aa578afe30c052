// Document bytes to UTF-8 text, line by line, following the viewer's reading of the block.
#include "viewer/document_as_text.h"

#include <algorithm>
#include <cstdint>

#include "platform/code_page_437.h"
#include "platform/utf8.h"
#include "viewer/document_bytes.h"

namespace viewer {
namespace {

void AppendGlyph(std::string& out, uint8_t byte) {
  if (byte == kTab) {
    out += '\t';
  } else if (byte == 0) {
    out += ' ';  // the PC shows the byte 0 blank
  } else {
    platform::AppendUtf8(out, platform::kCodePage437[byte]);
  }
}

void AppendTitle(std::string& out, std::string_view title) {
  for (const char byte : title) AppendGlyph(out, static_cast<uint8_t>(byte));
  out += '\n';
}

void AppendLine(std::string& out, std::string_view line) {
  const auto byte_at = [line](std::size_t i) { return static_cast<uint8_t>(line[i]); };
  for (std::size_t i = 0; i < line.size();) {
    const uint8_t byte = byte_at(i);
    if (byte == kPickMarker) {
      i = PastDrawnTarget(byte_at, i, line.size());
      continue;
    }
    if (!IsStyleCode(byte)) AppendGlyph(out, byte);
    ++i;
  }
  out += '\n';
}

}  // namespace

std::string DocumentAsText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  std::size_t position = 0;
  if (!text.empty() && IsTitleKind(static_cast<uint8_t>(text[0]))) {
    const std::size_t title_end = std::min(text.find(static_cast<char>(kCR)), text.size());
    AppendTitle(out, text.substr(1, title_end - 1));
    position = std::min(title_end + 1, text.size());
  }
  // Without a final CR the text still ends a line: the last one, or the only, empty one.
  const bool open_last_line = text.empty() || static_cast<uint8_t>(text.back()) != kCR;
  for (std::size_t lines = 0;; ++lines) {
    const std::size_t cr = text.find(static_cast<char>(kCR), position);
    if (cr == std::string_view::npos) {
      if (open_last_line) AppendLine(out, text.substr(position));
      break;
    }
    if (lines == kMaxLines) break;
    AppendLine(out, text.substr(position, cr - position));
    position = cr + 1;
  }
  return out;
}

}  // namespace viewer
