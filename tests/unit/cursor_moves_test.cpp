// The cursor moves' sizes: the bound below every move to the right along a row, by which the
// frame composer writes a few cells again without weighing the moves, must never be more than
// the cheapest move, for the codes of each terminal type and the cursor anywhere on the row;
// and where the codes are decimal, it is the cheapest move ("ESC [ 1 C" for most).
#include "platform/terminal/cursor_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/terminal/terminal_codes.h"

namespace terminal {
namespace {

TEST(CursorMoves, NoMoveRightIsShorterThanTheLeastMove) {
  const struct {
    const char* term;
    std::size_t least;  // 0: not known, as the codes are not decimal (or there are none)
  } kTerminals[] = {{"xterm-256color", 4}, {"screen-256color", 4},
                    {"linux", 4},          {"vt100", 4},
                    {"ansi", 4},           {"rxvt", 4},
                    {"vt52", 0},           {"adm3a", 0},
                    {"wy50", 0},           {"dumb", 0}};
  for (const auto& [term, expected] : kTerminals) {
    TerminalCodes codes;
    ASSERT_TRUE(ReadTerminalCodesFor(term, codes)) << term;
    const std::size_t least = LeastMoveRight(codes);
    EXPECT_EQ(least, expected) << term;
    ShownScreen shown;
    ForgetShownScreen(shown, 120, 1200);
    shown.region_top = 0;
    shown.region_bottom = 119;
    for (const int row : {0, 9, 99, 119}) {
      for (const int from : {0, 1, 8, 9, 98, 99, 998}) {
        for (const int ahead : {1, 2, 3, 4, 9, 10, 11, 100, 200}) {
          shown.cursor_row = row;
          shown.cursor_column = from;
          EXPECT_LE(least, MoveCost(shown, codes, row, from + ahead))
              << term << ": row " << row << " from column " << from << " by " << ahead;
        }
      }
    }
  }
}

}  // namespace
}  // namespace terminal
