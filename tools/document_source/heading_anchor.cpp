// The classes of characters are those GitHub's rule asks about, for the scripts a document of
// code page 437 can hold; any other character past ASCII counts as a letter unless it is in
// one of the blocks of punctuation, symbols and drawing characters.
#include "tools/document_source/heading_anchor.h"

#include "platform/utf8.h"

namespace tools {

namespace {

char32_t Lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;  // Latin-1
  if (c == 0x178) return 0xFF;                               // Ÿ
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x17F) {
    // Latin Extended-A pairs its letters, the capital first (on odd code points from 0x139).
    const bool odd_pairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    return (c % 2 == (odd_pairs ? 1 : 0)) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

// Letters, marks, digits and connector punctuation: what GitHub keeps besides '-' and ' '.
bool IsWordCharacter(char32_t c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  if (c >= 0x80 && c <= 0xBF) {
    // Latin-1's signs and punctuation, but for its letters and number forms.
    return c == 0xAA || c == 0xB5 || c == 0xBA || c == 0xB2 || c == 0xB3 || c == 0xB9 ||
           (c >= 0xBC && c <= 0xBE);
  }
  if (c == 0xD7 || c == 0xF7) return false;                                          // × ÷
  if (c >= 0x2000 && c <= 0x2BFF) return c == 0x203F || c == 0x2040 || c == 0x2054;  // ‿ ⁀ ⁔
  if (c >= 0x3000 && c <= 0x303F) return false;  // CJK punctuation
  if (c >= 0xFE30 && c <= 0xFE4F) return c >= 0xFE33 && c <= 0xFE34;
  if (c >= 0xFF00 && c <= 0xFF0F) return false;    // fullwidth punctuation
  if (c >= 0x1F000 && c <= 0x1FAFF) return false;  // emoji and other pictographs
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string GitHubAnchor(std::string_view heading_text) {
  std::string anchor;
  for (std::size_t at = 0; at < heading_text.size();) {
    const auto decoded = platform::DecodeUtf8(heading_text, at, platform::Utf8Check::kStrict);
    if (!decoded) {
      ++at;
      continue;
    }
    at += decoded->length;
    const char32_t c = decoded->code;
    if (c == ' ') {
      anchor += '-';
    } else if (c == '-' || IsWordCharacter(c)) {
      platform::AppendUtf8(anchor, Lower(c));
    }
  }
  return anchor;
}

std::string HeadingAnchors::Add(std::string_view heading_text) {
  std::string anchor = GitHubAnchor(heading_text);
  auto [use, first] = uses_.try_emplace(anchor, 0);
  if (first) return anchor;
  // The next free number: a heading may itself be named "a-1".
  while (true) {
    std::string numbered = anchor + "-" + std::to_string(++use->second);
    if (uses_.try_emplace(numbered, 0).second) return numbered;
  }
}

std::string LinkedAnchor(std::string_view address) {
  if (!address.starts_with('#')) return {};
  std::string name;
  for (std::size_t i = 1; i < address.size(); ++i) {
    if (address[i] == '%' && i + 2 < address.size() && HexValue(address[i + 1]) >= 0 &&
        HexValue(address[i + 2]) >= 0) {
      name += static_cast<char>(HexValue(address[i + 1]) * 16 + HexValue(address[i + 2]));
      i += 2;
    } else {
      name += address[i];
    }
  }
  return name;
}

}  // namespace tools
