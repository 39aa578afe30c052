// Parameterised codes filled in without terminfo's interpreter must give what it gives, for
// each terminal type's codes and values of every length, the colours' conditional forms too.
#include "platform/terminal/terminal_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

TEST(ParameterCode, FillsInAsTerminfoDoes) {
  for (const char* term : {"xterm-256color", "screen-256color", "linux", "vt100", "ansi", "vt52"}) {
    TerminalCodes codes;
    ASSERT_TRUE(ReadTerminalCodesFor(term, codes)) << term;
    const std::pair<const char*, const ParameterCode*> named[] = {
        {"cup", &codes.cup}, {"hpa", &codes.hpa},     {"cuf", &codes.cuf},
        {"csr", &codes.csr}, {"setaf", &codes.setaf}, {"setab", &codes.setab}};
    for (const auto& [name, code] : named) {
      for (const auto& [first, second] : {std::pair{0, 0},
                                          {3, 0},
                                          {7, 15},
                                          {15, 0},
                                          {23, 79},
                                          {99, 100},
                                          {254, 199},
                                          {1000, 9},
                                          {32766, 32766}}) {
        EXPECT_EQ(Expand(*code, first, second), Expand(code->text(), first, second))
            << term << " " << name << "(" << first << ", " << second << ")";
      }
    }
  }
}

}  // namespace
}  // namespace terminal
