// The reading of typed numbers: the colour parameter and the page-length field, decimal with a
// sign or "$" and hexadecimal digits; and the writing of numbers in a field of spaces.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "console/number_text.h"

namespace {

TEST(NumberText, Conversion) {
  struct Case {
    std::string text;
    std::optional<int32_t> number;
  };
  const Case cases[] = {
      {"66", 66},
      {" 72", 72},
      {"  +13", 13},
      {"-5", -5},
      {"0", 0},
      {"$42", 66},
      {"$ff", 255},
      {"$C7", 199},
      {"-$10", -16},
      {"+$1a", 26},
      {"", {}},
      {"   ", {}},
      {"+", {}},
      {"-", {}},
      {"$", {}},
      {"-$", {}},
      {"72 ", {}},
      {"abc", {}},
      {"7 2", {}},
      {"12a", {}},
      {"$4g", {}},
      {"--1", {}},
      {"$-1", {}},
      {"1.5", {}},
      {"99999", 99999},
      {"99999999999999999999", {}},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(console::ParseSignedNumber(c.text), c.number);
  }
}

TEST(NumberText, WrittenRightAlignedInTheirWidth) {
  struct Case {
    long value;
    int width;
    std::string text;
  };
  const Case cases[] = {
      {0, 0, "0"},
      {0, 4, "   0"},
      {7, 1, "7"},
      {23, 4, "  23"},
      {9999, 4, "9999"},
      {10000, 4, "10000"},  // wider than its field: never cut
      {65535, 4, "65535"},
      {-7, 0, "-7"},
      {-7, 3, " -7"},
      {-10, 3, "-10"},
      {100, -5, "100"},
      {LONG_MAX, 0, "9223372036854775807"},
      {LONG_MIN, 0, "-9223372036854775808"},
      {LONG_MIN, 21, " -9223372036854775808"},
      {5, 24, std::string(23, ' ') + "5"},
      {5, 200, std::string(23, ' ') + "5"},  // no wider than the text's room
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.width));
    EXPECT_EQ(console::FormatNumber(c.value, c.width).view(), c.text);
  }
}

}  // namespace
