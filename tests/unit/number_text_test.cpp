// The reading of typed numbers: the colour parameter and the page-length field, decimal with a
// sign or "$" and hexadecimal digits.
#include <gtest/gtest.h>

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

}  // namespace
