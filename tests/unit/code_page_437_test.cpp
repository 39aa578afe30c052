// Code page 437 <-> Unicode, as the author tools read it and the terminal shows it, and the strict
// UTF-8 decoder of the document source tools.
#include <gtest/gtest.h>

#include <optional>

#include "platform/terminal/cp437_glyphs.h"
#include "platform/utf8.h"
#include "tools/document_source/code_page_437.h"

namespace {

TEST(CodePage437, EveryByteButZeroHasOneCharacterThatMapsBack) {
  EXPECT_EQ(tools::Cp437ToUnicode(0), U'\0');
  EXPECT_FALSE(platform::Cp437ByteOf(U'\0'));
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t character = tools::Cp437ToUnicode(static_cast<uint8_t>(byte));
    ASSERT_NE(character, U'\0') << byte;
    EXPECT_EQ(platform::Cp437ByteOf(character), byte) << byte;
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
  EXPECT_FALSE(platform::Cp437ByteOf(U'€'));
  EXPECT_FALSE(platform::Cp437ByteOf(U'ő'));
}

TEST(Utf8, DecodesAndEncodesEveryLength) {
  for (char32_t character : {U'A', U'é', U'─', U'😀'}) {
    std::string text;
    platform::AppendUtf8(text, character);
    for (platform::Utf8Check check :
         {platform::Utf8Check::kStrict, platform::Utf8Check::kLenient}) {
      const auto decoded = platform::DecodeUtf8(text + "x", 0, check);
      ASSERT_TRUE(decoded);
      EXPECT_EQ(decoded->code, character);
      EXPECT_EQ(decoded->length, text.size());
    }
  }
}

// The strict check refuses every form but the shortest of a real character; the lenient one
// takes the bits of any whole sequence, and refuses what is no sequence at all.
TEST(Utf8, StrictRefusesWhatLenientTakesAsItsBits) {
  struct Case {
    std::string_view bytes;
    std::optional<char32_t> lenient;
  } cases[] = {
      {"\xE0\x80\xAF", U'/'},  // overlong
      {"\xE0\x83\xA9", U'é'},
      {"\xF0\x80\x81\x81", U'A'},      // overlong
      {"\xED\xA0\x80", 0xD800},        // a surrogate
      {"\xF4\x90\x80\x80", 0x110000},  // past U+10FFFF
      {"\xC0\xAF", std::nullopt},      // a lead byte that starts only overlong forms
      {"\xF5\x80\x80\x80", std::nullopt},
      {"\xC3", std::nullopt},  // cut short
      {"\xE2\x94"
       "A",
       std::nullopt},  // a continuation byte missing
      {"\x80", std::nullopt},
      {"\xFF", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string shown = testing::PrintToString(std::string(c.bytes));
    EXPECT_FALSE(platform::DecodeUtf8(c.bytes, 0, platform::Utf8Check::kStrict)) << shown;
    const auto lenient = platform::DecodeUtf8(c.bytes, 0, platform::Utf8Check::kLenient);
    EXPECT_EQ(lenient ? std::optional<char32_t>(lenient->code) : std::nullopt, c.lenient) << shown;
  }
}

}  // namespace
