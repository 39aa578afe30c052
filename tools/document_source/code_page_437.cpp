// Code page 437 as Unicode, and which characters a terminal shows by themselves.
#include "tools/document_source/code_page_437.h"

#include <utility>

namespace tools {

// Looks up a byte's character in the platform's table, and tells from a list of ranges whether a
// character is visible alone.
char32_t Cp437ToUnicode(uint8_t byte) { return platform::kCodePage437[byte]; }

bool ShowsByItself(char32_t code) {
  constexpr std::pair<char32_t, char32_t> kUnseen[] = {
      {0x0000, 0x001F}, {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0300, 0x036F}, {0x061C, 0x061C},
      {0x180E, 0x180E}, {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF},   {0x200B, 0x200F}, {0x2028, 0x202E},
      {0x2060, 0x206F}, {0x20D0, 0x20FF},   {0xFE00, 0xFE0F},   {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},
      {0xFFF9, 0xFFFB}, {0xE0000, 0xE007F}, {0xE0100, 0xE01EF},
  };
  // Both ends of a range belong to it: U+0301 falls in 0300 to 036F and gives false, while U+00E9
  // matches no range and gives true.
  for (const auto& [first, last] : kUnseen) {
    if (code >= first && code <= last) return false;
  }
  return true;
}

}  // namespace tools
