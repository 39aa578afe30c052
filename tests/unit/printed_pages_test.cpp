// The printer's stream read back as sheets for the browser's print dialog.
#include "platform/web/printed_pages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;  // the stream holds a byte 0

web::PrintedPages Read(const std::string& stream) {
  return web::ReadPrinterStream(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
}

TEST(PrintedPages, SheetsAtFormFeedsLinesAtLineEndsStylesAtTheirCommands) {
  const std::string stream =
      "\x1b"
      "C\x0d"         // a page of 13 lines
      "  1.\r\n\r\n"  // a header and a blank line
      "plain \x1b"
      "Ebold\x1b"
      "F \x1b-\x01under\x1b-\x00 \x1b"
      "4it\x1b"
      "5\r\n"
      "\f"
      "\x01\xb0\r\n"s;  // control bytes and box shades as their glyphs
  const web::PrintedPages pages = Read(stream);
  EXPECT_EQ(pages.page_length, 13);
  ASSERT_EQ(pages.sheets.size(), 2u);
  ASSERT_EQ(pages.sheets[0].size(), 3u);
  EXPECT_EQ(pages.sheets[0][0], (web::PrintedLine{{false, false, false, "  1."}}));
  EXPECT_TRUE(pages.sheets[0][1].empty());
  EXPECT_EQ(pages.sheets[0][2], (web::PrintedLine{{false, false, false, "plain "},
                                                  {true, false, false, "bold"},
                                                  {false, false, false, " "},
                                                  {false, true, false, "under"},
                                                  {false, false, false, " "},
                                                  {false, false, true, "it"}}));
  EXPECT_EQ(pages.sheets[1], (web::PrintedSheet{{{false, false, false, "☺░"}}}));
}

TEST(PrintedPages, AStreamEndingInAFormFeedHasNoEmptySheetAfterIt) {
  EXPECT_EQ(Read("a\r\n\f").sheets.size(), 1u);
  EXPECT_EQ(Read("a\r\n\fb").sheets.size(), 2u);
  EXPECT_TRUE(Read("").sheets.empty());
  EXPECT_EQ(Read("\x1b").sheets.size(), 0u);  // a command cut short prints nothing
}

TEST(PrintedPages, JsonEscapesWhatWouldEndItsStrings) {
  web::PrintedPages pages;
  pages.page_length = 66;
  pages.sheets = {{{{true, false, true, "a \"q\" \\ <b>"}}, {}}};
  EXPECT_EQ(web::PrintedPagesJson(pages),
            R"({"pageLength":66,"sheets":[[[{"b":1,"u":0,"i":1,"t":"a \"q\" \\ <b>"}],[]]]})");
}

}  // namespace
