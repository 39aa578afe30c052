// The document written out as UTF-8 text: title, lines, glyphs, and damaged texts read as the
// viewer reads them.
#include <gtest/gtest.h>

#include <string>

#include "viewer/document_as_text.h"

namespace {

using namespace std::string_literals;

// The same bytes read differently by place: in a line, 0x06 takes nothing, nor does 0x0F with the
// digits after it, while in the title row they are the glyphs ♠ and ☼ and the digit stays. A
// target's digits end at the first other byte, so 0x0F, 12, 0x05, 3 leaves just the 3.
TEST(DocumentAsText, TitleLinesGlyphsAndWhatTheScreenLeavesOut) {
  const struct {
    const char* name;
    // A std::string rather than a pointer, since one row has a byte 0 in mid-text, where a plain C
    // string would end.
    std::string text;
    std::string expected;
  } cases[] = {
      {"title and lines", "#The guide\rfirst\rsecond\r", "The guide\nfirst\nsecond\n"},
      {"print and file kinds are title lines too", "pP\rx\r", "P\nx\n"},
      {"f kind", "fF\r", "F\n"},
      {"no title", "Plain\r\r", "Plain\n\n"},
      {"style codes and pick targets take nothing",
       "\x06"
       "1\x05\x0F"
       "120  Printing \x03u\x04 \x10i\x11\r",
       "1  Printing u i\n"},
      {"a pick marker without digits, and digits after a target's end",
       "a\x0F"
       "b \x0F"
       "12\x05"
       "3\r",
       "ab 3\n"},
      {"a target at the line's end",
       "go\x0F"
       "99999\r",
       "go\n"},
      {"control bytes as their glyphs, TAB kept, the byte 0 blank",
       "\x01\x02\x07\x08\x0B\x0C\x0E\x12\x18\x19\x1A\x1B\x7F|\t|"s + '\0' + "|\r",
       "☺☻•◘♂♀♫↕↑↓→←⌂|\t| |\n"},
      {"code page 437 above 127", "\x80\x82\xB3\xC4\xC9\xDB\xE1\xE3\xF8\xFF\r",
       "Çé│─╔█ßπ°\u00A0\n"},
      {"the title row shows every byte as a glyph",
       "#\x06"
       "b\x0F"
       "7\tx\r",
       "♠b☼7\tx\n"},
      {"an ESC sequence is glyphs, never a control", "\x1B[2J\r", "←[2J\n"},
      {"the last line without a line end counts whole", "#T\ra\rb", "T\na\nb\n"},
      {"a title line alone", "#T\r", "T\n"},
      {"a title line without a line end: one empty line", "#T", "T\n\n"},
      {"an empty text is one empty line", "", "\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(viewer::DocumentAsText(c.text), c.expected) << c.name;
}

TEST(DocumentAsText, KeepsTheLinesTheViewerIndexes) {
  std::string lines;
  std::string expected;
  // Each line holds its own number, so a lost or repeated line shows in the comparison.
  for (int i = 1; i <= 6998; ++i) {
    lines += std::to_string(i) + "\r";
    expected += std::to_string(i) + "\n";
  }
  EXPECT_EQ(viewer::DocumentAsText(lines + "6999\r7000\r"), expected);
  EXPECT_EQ(viewer::DocumentAsText(lines + "6999\rrest"), expected);
  // A last line without a line end is still counted after the full table.
  EXPECT_EQ(viewer::DocumentAsText(lines + "tail"), expected + "tail\n");
}

}  // namespace
