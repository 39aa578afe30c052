// Code page 437 <-> Unicode, as the author tools read it and the terminal shows it, and the strict
// UTF-8 decoder of the document source tools.
#include <gtest/gtest.h>

#include "platform/terminal/cp437_glyphs.h"
#include "tools/document_source/code_page_437.h"

namespace {

TEST(CodePage437, EveryByteButZeroHasOneCharacterThatMapsBack) {
  EXPECT_EQ(tools::Cp437ToUnicode(0), U'\0');
  EXPECT_FALSE(tools::UnicodeToCp437(U'\0'));
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t character = tools::Cp437ToUnicode(static_cast<uint8_t>(byte));
    ASSERT_NE(character, U'\0') << byte;
    EXPECT_EQ(tools::UnicodeToCp437(character), byte) << byte;
  }
}

TEST(CodePage437, KnownGlyphs) {
  const struct {
    uint8_t byte;
    char32_t character;
  } cases[] = {{1, U'☺'},   {3, U'♥'},   {9, U'○'},   {13, U'♪'},  {15, U'☼'},      {24, U'↑'},
               {25, U'↓'},  {27, U'←'},  {31, U'▼'},  {65, U'A'},  {127, U'⌂'},     {130, U'é'},
               {138, U'è'}, {154, U'Ü'}, {155, U'¢'}, {179, U'│'}, {196, U'─'},     {201, U'╔'},
               {218, U'┌'}, {219, U'█'}, {225, U'ß'}, {254, U'■'}, {255, U'\u00A0'}};
  for (const auto& c : cases) {
    EXPECT_EQ(tools::Cp437ToUnicode(c.byte), c.character) << int(c.byte);
    EXPECT_EQ(terminal::Cp437Glyph(c.byte), c.character)
        << int(c.byte);  // the glyph the terminal shows
  }
  EXPECT_FALSE(tools::UnicodeToCp437(U'€'));
  EXPECT_FALSE(tools::UnicodeToCp437(U'ő'));
}

TEST(Utf8, DecodesAndEncodesEveryLength) {
  for (char32_t character : {U'A', U'é', U'─', U'😀'}) {
    std::string text;
    tools::AppendUtf8(text, character);
    const auto decoded = tools::DecodeUtf8(text, 0);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->code, character);
    EXPECT_EQ(decoded->length, text.size());
  }
}

TEST(Utf8, RefusesMalformedSequences) {
  for (std::string_view bad :
       {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xC3", "\x80", "\xF4\x90\x80\x80", "\xFF"}) {
    EXPECT_FALSE(tools::DecodeUtf8(bad, 0)) << testing::PrintToString(std::string(bad));
  }
}

}  // namespace
