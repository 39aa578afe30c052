// The three readings of a pick target on the same bytes: where the page, find and the printer
// go on after the marker, and that none of them reads at or past the end it is given.
#include "viewer/document_bytes.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using viewer::PastDrawnTarget;
using viewer::PastHiddenTarget;
using viewer::ReadPrintedTarget;

TEST(PickTargetRules, DrawnHiddenAndPrintedDifferOnStyleCodesBehindTheMarker) {
  struct Case {
    const char* name;
    std::string_view text;  // the marker at offset 0
    std::size_t end;
    std::size_t drawn, hidden, printed_styles_end;
  };
  const Case cases[] = {
      {"digits straight after",
       "\x0F"
       "12x",
       4, 3, 3, 1},
      {"a style code, then digits",
       "\x0F\x06"
       "12x",
       5, 1, 4, 2},
      {"two style codes",
       "\x0F\x03\x11"
       "7x",
       5, 1, 4, 3},
      {"no digits at all",
       "\x0F"
       "x",
       2, 1, 1, 1},
      {"the end cuts the digits",
       "\x0F"
       "1234",
       3, 3, 3, 1},
      {"the end right after the marker",
       "\x0F\x06"
       "1",
       1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    const auto byte_at = [&](std::size_t i) {
      EXPECT_LT(i, c.end) << c.name << ": read at or past the end";
      return static_cast<uint8_t>(c.text[i]);
    };
    EXPECT_EQ(PastDrawnTarget(byte_at, std::size_t{0}, c.end), c.drawn) << c.name;
    EXPECT_EQ(PastHiddenTarget(byte_at, std::size_t{0}, c.end), c.hidden) << c.name;
    const auto printed = ReadPrintedTarget(byte_at, std::size_t{0}, c.end);
    EXPECT_EQ(printed.styles_end, c.printed_styles_end) << c.name;
    EXPECT_EQ(printed.past, c.hidden) << c.name << ": the printer leaves out what find passes over";
  }
}

}  // namespace
