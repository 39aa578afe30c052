// The console over the text page: window, cursor, line insert and delete, teletype output.
#include <gtest/gtest.h>

#include "console/console.h"
#include "tests/support/test_machine.h"

namespace {

using testing_support::TestMachine;

// Row 1 is filled with A, row 2 with B and so on to Y in row 25, so a moved line is known by its
// letter. The page is filled before the start-up, which reads the attribute under the cursor.
struct ConsoleFixture : ::testing::Test {
  ConsoleFixture() : machine(25), con(machine) {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        machine.Page()[(row - 1) * 80 + column - 1] = {static_cast<uint8_t>('A' + row - 1), 0x07};
      }
    }
    console::ConsoleStartup(con);
  }
  TestMachine machine;
  console::Console con;
};

TEST_F(ConsoleFixture, StartupTakesAttributeUnderCursorWithoutBlinkBit) {
  machine.Page()[0].attribute = 0x9E;
  // The fixture's start-up already took 0x07, so it runs again to read the changed cell: 0x9E
  // without bit 7 is 0x1E.
  console::ConsoleStartup(con);
  EXPECT_EQ(con.CurrentAttr, 0x1E);
  EXPECT_EQ(console::WindowBottomRow(con), 25);
}

TEST_F(ConsoleFixture, InsertAndDeleteLineInsideWindow) {
  con.CurrentAttr = 0x1F;
  console::SetConsoleWindow(con, 1, 2, 80, 24);
  // Setting the window put the cursor at its top left, so the new line goes in at screen row 2.
  // Old rows 2 to 23 move down one, which brings W to row 24.
  console::InsertConsoleLine(con);
  EXPECT_EQ(machine.Text(1, 2, 1), " ");
  EXPECT_EQ(machine.AttrAt(1, 2), 0x1F);
  EXPECT_EQ(machine.Text(1, 3, 1), "B");
  EXPECT_EQ(machine.Text(1, 24, 1), "W");  // the old row 24 (X) is lost
  EXPECT_EQ(machine.Text(1, 25, 1), "Y");  // outside the window
  console::DeleteConsoleLine(con);
  EXPECT_EQ(machine.Text(1, 2, 1), "B");
  EXPECT_EQ(machine.Text(1, 24, 1), " ");
  EXPECT_EQ(machine.Text(1, 1, 1), "A");
}

TEST_F(ConsoleFixture, WindowAndCursorRules) {
  console::SetConsoleWindow(con, 10, 5, 5, 20);  // inverted: ignored
  EXPECT_EQ(con.window.left, 1);
  console::SetConsoleWindow(con, 1, 2, 80, 26);  // off the screen: ignored
  EXPECT_EQ(con.window.bottom, 25);
  console::SetConsoleWindow(con, 11, 3, 40, 10);
  EXPECT_EQ(console::CursorColumn(con), 1);
  EXPECT_EQ(console::CursorRow(con), 1);
  console::SetCursorPos(con, 31, 1);  // outside the window: ignored
  EXPECT_EQ(console::CursorColumn(con), 1);
  // Positions count from 1 inside the window, here 30 columns by 8 rows, so this is its last cell:
  // screen column 11 + 29 = 40 and row 3 + 7 = 10.
  console::SetCursorPos(con, 30, 8);
  EXPECT_EQ(machine.cursor_column, 40);
  EXPECT_EQ(machine.cursor_row, 10);
}

TEST_F(ConsoleFixture, TeletypeWrapsScrollsAndBeeps) {
  con.CurrentAttr = 0x70;
  console::SetCursorPos(con, 79, 25);
  // The y fills the last cell of the page. The wrap after it has no row to go to, so the rows move
  // up one and the cursor stands in column 1 of a blank row 25.
  console::ConsoleWrite(con, "xy");
  EXPECT_EQ(machine.Text(79, 24, 2), "xy");  // the window scrolled up after column 80
  EXPECT_EQ(machine.Text(1, 25, 1), " ");
  EXPECT_EQ(machine.Text(1, 1, 1), "B");
  console::ConsoleWriteChar(con, 7);
  EXPECT_EQ(machine.events.back().kind, "beep");
  EXPECT_EQ(console::CursorColumn(con), 1);
  console::SetCursorPos(con, 76, 10);
  console::ConsoleWriteNumber(con, 23, 4);
  EXPECT_EQ(machine.Text(76, 10, 4), "  23");
  EXPECT_EQ(machine.AttrAt(76, 10), 0x70);
}

TEST(ConsoleBreak, ActsAtTheNextWriteOrKeyRead) {
  struct Case {
    const char* name;
    void (*act)(console::Console&);
  } cases[] = {
      {"write", [](console::Console& con) { console::ConsoleWrite(con, "x"); }},
      {"bell", [](console::Console& con) { console::ConsoleWriteChar(con, 7); }},
      {"key read", [](console::Console& con) { console::ReadKeyByte(con); }},
  };
  for (const Case& c : cases) {
    TestMachine machine(25);
    console::Console con(machine);
    console::ConsoleStartup(con);
    machine.Break();
    machine.Type("ab");
    try {
      // The exit is an exception thrown out of the call, so the next line is reached only if the
      // break was missed.
      c.act(con);
      ADD_FAILURE() << c.name << ": no exit";
    } catch (const platform::ProgramExit& exit) {
      EXPECT_EQ(exit.code, 255) << c.name;
    }
    EXPECT_EQ(machine.teletype, "^C\r\n") << c.name;  // nothing of the write itself
    EXPECT_EQ(machine.Text(1, 1, 3), "^C ") << c.name;
    EXPECT_TRUE(machine.events.empty()) << c.name;   // no bell
    EXPECT_FALSE(machine.KeyAvailable()) << c.name;  // typed-ahead keys dropped
  }
}

TEST(ConsoleBreak, KeysTypedBeforeTheBreakAreReadFirst) {
  TestMachine machine(25);
  console::Console con(machine);
  console::ConsoleStartup(con);
  machine.Type("a");
  machine.Break();
  // The read takes the key and leaves the break pending, so the write after it is the call that
  // throws.
  EXPECT_EQ(console::ReadKeyByte(con), 'a');
  EXPECT_THROW(console::ConsoleWrite(con, "x"), platform::ProgramExit);
}

}  // namespace
