// The first screen and the line and page moves, on the test machine.
#include <gtest/gtest.h>

#include "tests/support/program_run.h"

namespace {

using testing_support::MakeImage;
using testing_support::NumberedLines;
using testing_support::RunProgram;
using testing_support::TestMachine;

TEST(ViewerSpine, FirstScreen) {
  TestMachine machine;
  const auto result = RunProgram(machine, MakeImage(NumberedLines(130, "pMy Title")));
  EXPECT_FALSE(result.exit_code);
  EXPECT_EQ(machine.Text(1, 1, 9), "My Title ");
  EXPECT_EQ(machine.AttrAt(1, 1), 0x1F);
  EXPECT_EQ(machine.Text(1, 2, 7), "Line 1 ");
  EXPECT_EQ(machine.AttrAt(1, 2), 0x70);
  EXPECT_EQ(machine.Text(1, 24, 8), "Line 23 ");
  EXPECT_EQ(machine.RowText(25),
            " More.. <P>rint, <F>ind, <R>epeat, F1: Help, \x18/\x19,PgUp/Dn,Hm/End, Esc: quit   23 ");
}

}  // namespace
