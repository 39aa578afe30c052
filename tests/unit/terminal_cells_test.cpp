// How the terminal machine shows a text page cell: the code page 437 glyph of every byte (and
// its stand-in without one), and the attribute byte as colours or monochrome renditions.
#include <gtest/gtest.h>

#include "platform/glyph_stand_ins.h"
#include "platform/terminal/cell_style.h"
#include "platform/terminal/cp437_glyphs.h"

namespace terminal {
namespace {

TEST(Cp437Glyphs, EveryByteIsAPrintableGlyph) {
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = Cp437Glyph(static_cast<uint8_t>(byte));
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "byte " << byte;
    const platform::GlyphStandIn stand_in = platform::Cp437StandIn(static_cast<uint8_t>(byte));
    EXPECT_TRUE(stand_in.ascii >= 0x20 && stand_in.ascii < 0x7F) << "byte " << byte;
  }
}

TEST(Cp437Glyphs, StandInsUseLineDrawingForBoxes) {
  EXPECT_EQ(platform::Cp437StandIn(0xC4).acs, 'q');  // ─
  EXPECT_EQ(platform::Cp437StandIn(0xCD).acs, 'q');  // ═ has no double line: the single one
  EXPECT_EQ(platform::Cp437StandIn(0xDA).acs, 'l');  // ┌
  EXPECT_EQ(platform::Cp437StandIn(0xD9).acs, 'j');  // ┘
  EXPECT_EQ(platform::Cp437StandIn(0xC5).acs, 'n');  // ┼
  EXPECT_EQ(platform::Cp437StandIn(0xB3).acs, 'x');  // │
  EXPECT_EQ(platform::Cp437StandIn(0x82).ascii, 'e');
  EXPECT_EQ(platform::Cp437StandIn(0x82).acs, 0);
  EXPECT_EQ(platform::Cp437StandIn('x').ascii, 'x');
  EXPECT_EQ(platform::Cp437StandIn('x').acs, 0);
}

TEST(Cp437Glyphs, TypedCharactersFindTheirByte) {
  EXPECT_EQ(Cp437ByteFor(U'é'), 0x82);
  EXPECT_EQ(Cp437ByteFor(U'£'), 0x9C);
  EXPECT_EQ(Cp437ByteFor(U'\u00A0'), 0xFF);
  EXPECT_FALSE(Cp437ByteFor(U'€').has_value());
  EXPECT_FALSE(Cp437ByteFor(U'☺').has_value());  // control glyphs are never typed as bytes
  EXPECT_FALSE(Cp437ByteFor(U'a').has_value());
}

TEST(CellStyle, ColoursInPcOrderAndAnsiOrder) {
  const int expected_ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc)
    EXPECT_EQ(AnsiColour(static_cast<uint8_t>(pc)), expected_ansi[pc]) << pc;
}

TEST(CellStyle, BitSevenIsBrightBackgroundOrBlink) {
  const CellStyle bright = StyleForAttribute(0xF0, false, ColourDepth::kSixteen);
  EXPECT_EQ(bright.foreground, 0);
  EXPECT_EQ(bright.background, 15);
  EXPECT_FALSE(bright.blink);
  const CellStyle blinking = StyleForAttribute(0xF0, true, ColourDepth::kSixteen);
  EXPECT_EQ(blinking.background, 7);
  EXPECT_TRUE(blinking.blink);
  const CellStyle status = StyleForAttribute(0x1F, false, ColourDepth::kSixteen);
  EXPECT_EQ(status.foreground, 15);
  EXPECT_EQ(status.background, 1);
  EXPECT_FALSE(status.bold);
}

TEST(CellStyle, EightColoursShowBrightForegroundsAsBold) {
  const CellStyle style =
      StyleForAttribute(0x9E, false, ColourDepth::kEight);  // yellow on bright blue
  EXPECT_EQ(style.foreground, 6);
  EXPECT_TRUE(style.bold);
  EXPECT_EQ(style.background, 1);
}

// Halving the bright colours must never put text the PC showed into its own background.
TEST(CellStyle, EightColoursKeepEveryVisibleGlyphVisible) {
  for (bool blinking : {false, true}) {
    for (int attribute = 0; attribute < 256; ++attribute) {
      const int foreground = attribute & 0x0F;
      const int background = blinking ? (attribute >> 4) & 0x07 : attribute >> 4;
      if (foreground == background) continue;
      const CellStyle style =
          StyleForAttribute(static_cast<uint8_t>(attribute), blinking, ColourDepth::kEight);
      EXPECT_FALSE(style.invisible) << attribute;
      EXPECT_NE(style.foreground, style.background) << attribute;
      EXPECT_LT(style.foreground, 8) << attribute;
      EXPECT_LT(style.background, 8) << attribute;
    }
  }
}

TEST(CellStyle, EightColoursGiveWayWhereHalvingCollides) {
  struct Case {
    uint8_t attribute;
    uint8_t foreground, background;
    bool bold;
  };
  const Case cases[] = {
      {0x80, 0, 7, false},  // black on dark grey, the status line of schemes 1, 3 and 6
      {0x91, 1, 7, false},  // blue on light blue
      {0xF7, 7, 0, false},  // light grey on white
      {0x08, 7, 0, false},  // dark grey on black
      {0x19, 7, 1, false},  // light blue on blue
      {0x7F, 0, 7, false},  // white on light grey
      {0x90, 0, 1, false},  // no collision: black on blue
      {0x8F, 7, 0, true},   // no collision: bold white on black
  };
  for (const Case& c : cases) {
    const CellStyle style = StyleForAttribute(c.attribute, false, ColourDepth::kEight);
    EXPECT_EQ(style.foreground, c.foreground) << int(c.attribute);
    EXPECT_EQ(style.background, c.background) << int(c.attribute);
    EXPECT_EQ(style.bold, c.bold) << int(c.attribute);
  }
}

TEST(CellStyle, SameForegroundAndBackgroundIsInvisible) {
  EXPECT_TRUE(StyleForAttribute(0x00, false, ColourDepth::kSixteen).invisible);
  EXPECT_TRUE(StyleForAttribute(0x77, false, ColourDepth::kSixteen).invisible);
  EXPECT_FALSE(StyleForAttribute(0x87, true, ColourDepth::kSixteen).invisible);  // grey on black
  EXPECT_TRUE(StyleForAttribute(0x88, false, ColourDepth::kSixteen).invisible);
  const CellStyle grey_blank = StyleForAttribute(0x88, false, ColourDepth::kEight);
  EXPECT_TRUE(grey_blank.invisible);
  EXPECT_EQ(grey_blank.background, 0);  // dark grey's dark half, as any other cell shows it
}

TEST(CellStyle, MonochromeAsAnMdaShowedIt) {
  struct Case {
    uint8_t attribute;
    bool bold, underline, reverse, invisible;
  };
  const Case cases[] = {
      {0x07, false, false, false, false}, {0x0F, true, false, false, false},
      {0x0E, true, false, false, false},  {0x70, false, false, true, false},
      {0x01, false, true, false, false},  {0x09, true, true, false, false},
      {0x00, false, false, false, true},  {0x1F, true, false, false, false},
  };
  for (const Case& c : cases) {
    const CellStyle style = StyleForAttribute(c.attribute, false, ColourDepth::kMonochrome);
    EXPECT_EQ(style.bold, c.bold) << int(c.attribute);
    EXPECT_EQ(style.underline, c.underline) << int(c.attribute);
    EXPECT_EQ(style.reverse, c.reverse) << int(c.attribute);
    EXPECT_EQ(style.invisible, c.invisible) << int(c.attribute);
  }
  EXPECT_TRUE(StyleForAttribute(0x87, true, ColourDepth::kMonochrome).blink);
  EXPECT_FALSE(StyleForAttribute(0x87, false, ColourDepth::kMonochrome).blink);
}

}  // namespace
}  // namespace terminal
