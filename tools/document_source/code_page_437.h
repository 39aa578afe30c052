// Code page 437 and UTF-8: the readable source is UTF-8, the document bytes are code page
// 437. Every byte but 0 has a Unicode character (the control bytes their PC glyphs).
#pragma once

#include <cstdint>

#include "platform/code_page_437.h"

namespace tools {

// The Unicode character of a code page 437 byte; 0 for the byte 0, which has no glyph.
char32_t Cp437ToUnicode(uint8_t byte);

// False for characters a terminal draws as nothing, joins to the one before, acts on or lets
// turn the text around them: C0 and C1 controls, DEL, combining marks, zero-width and
// direction marks, variation selectors, the byte order mark, tags.
bool ShowsByItself(char32_t code);

}  // namespace tools
