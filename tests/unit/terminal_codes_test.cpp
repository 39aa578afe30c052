// Parameterised codes filled in without terminfo's interpreter must give what it gives, and
// their sizes worked out without filling them in its size, for each terminal type's codes and
// values of every length, the colours' conditional forms too.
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
        const std::string expanded = Expand(code->text(), first, second);
        EXPECT_EQ(Expand(*code, first, second), expanded)
            << term << " " << name << "(" << first << ", " << second << ")";
        EXPECT_EQ(code->Size(first, second), expanded.size())
            << term << " " << name << "(" << first << ", " << second << ")";
        EXPECT_LE(code->LeastSize(), expanded.size())
            << term << " " << name << "(" << first << ", " << second << ")";
      }
    }
  }
}

TEST(ParameterCode, KnowsTheControlSequencesWhoseParametersDefault) {
  const struct {
    const char* text;
    char final;  // 0: a CSI pair of no final
  } kCases[] = {{"\x1b[%i%p1%d;%p2%dH", 'H'},
                {"\x1b[%i%p1%d;%p2%dr", 'r'},
                {"\x1b[%i%p2%d;%p1%dH", 0},   // the parameters swapped
                {"\x1b[%p1%d;%p2%dH", 0},     // counted from nought
                {"\x1b[%i%p1%d;%p2%d;H", 0},  // more than one final
                {"\x1b[%i%p1%dG", 0},         // one parameter
                {"\x1bY%p1%' '%+%c%p2%' '%+%c", 0}};
  for (const auto& [text, final] : kCases) {
    const ParameterCode code(text);
    for (const char tried : {'H', 'r', 'G'})
      EXPECT_EQ(code.IsCsiPair(tried), tried == final) << text << " " << tried;
  }
}

}  // namespace
}  // namespace terminal
