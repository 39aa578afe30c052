// The part every machine shares: what a frame shows of the switches the console set through
// the video BIOS and the CGA's ports, and the command line.
#include <gtest/gtest.h>

#include "console/text_screen.h"
#include "tests/support/test_machine.h"

namespace {

using testing_support::TestMachine;
using testing_support::VideoBios;

// The test machine, with the view a real machine's frames take of the shared part.
class FrameView : public TestMachine {
 public:
  using TestMachine::CursorOnPage;
  using TestMachine::Switches;
  using TestMachine::TestMachine;
};

TEST(MachineSharedPart, BlinkSwitchFromTheBiosOrTheCgaModeRegister) {
  struct Case {
    const char* name;
    VideoBios bios;
    uint8_t adapter_class;
  } cases[] = {{"VGA", VideoBios::VgaColour(), 3}, {"CGA", VideoBios::Cga(), 2}};
  for (const Case& c : cases) {
    FrameView machine(25, c.bios);
    console::Console con(machine);
    EXPECT_TRUE(machine.Switches().blinking) << c.name;
    console::BlinkOff(con, c.adapter_class);
    EXPECT_FALSE(machine.Switches().blinking) << c.name;
    console::BlinkOn(con, c.adapter_class);
    EXPECT_TRUE(machine.Switches().blinking) << c.name;
  }
}

TEST(MachineSharedPart, CursorShownOnThePageAsTheConsoleLeftIt) {
  FrameView machine(25);
  console::Console con(machine);
  console::VideoInit(con);
  console::CursorInit(con);
  console::HideCursor(con);
  EXPECT_FALSE(machine.CursorOnPage().visible);
  console::ShowCursor(con);
  EXPECT_TRUE(machine.CursorOnPage().visible);

  machine.SetCursorPosition(90, 30);  // off the page: kept on its last cell
  EXPECT_EQ(machine.CursorOnPage().column, 80);
  EXPECT_EQ(machine.CursorOnPage().row, 25);
  machine.SetCursorPosition(7, 25);
  machine.Resize(24);
  ASSERT_TRUE(machine.TakeNewSize());
  EXPECT_EQ(machine.CursorOnPage().row, 24);  // the page lost the row it stood on
  EXPECT_EQ(machine.CursorOnPage().column, 7);
}

TEST(MachineSharedPart, ParametersCountFromOneAndAreEmptyPastTheLast) {
  TestMachine machine;
  machine.SetParams({"7", "x"});
  EXPECT_EQ(machine.ParamCount(), 2);
  EXPECT_EQ(machine.Param(1), "7");
  EXPECT_EQ(machine.Param(2), "x");
  EXPECT_EQ(machine.Param(3), "");
  EXPECT_EQ(machine.Param(0), "");
}

}  // namespace
