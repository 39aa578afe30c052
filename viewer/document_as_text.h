// The document as its reader sees it, written out as plain UTF-8 text: what the viewer sends
// to a pipe or a file, and what the author tool gives back as text. Depends only on the code
// page 437 glyph table and the document's bytes, so the author tool links it as well.
#pragma once

#include <string>
#include <string_view>

namespace viewer {

// document_text is the DocumentText proper (code page 437, CR line ends, the title line
// first when the document has one). The result holds the title line's text, then each
// document line, each ended by LF. Every byte becomes the glyph the screen shows for it
// (the byte 0 a space), except TAB, which stays a TAB; in document lines the style codes and
// the picks' hidden targets are left out, as on the screen, while the title row shows every
// byte as a glyph. Lines are not cut at the screen's width. Damaged text is taken as the
// viewer takes it: a last line without CR counts whole, an empty text is one empty line, and
// only the first 6998 lines that end in CR are kept.
std::string DocumentAsText(std::string_view document_text);

}  // namespace viewer
