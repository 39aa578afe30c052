// The mouse on the test machine: the wheel, clicks on menu picks and on the status line's key
// hints, the help box closed by a click, and clicks that prompts and questions ignore.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "tests/support/program_run.h"

namespace {

using platform::PointerAction;
using platform::PointerEvent;
using testing_support::Counter;
using testing_support::LineOnRow;
using testing_support::MakeImage;
using testing_support::NumberedLines;
using testing_support::RunProgram;
using testing_support::TestMachine;

using platform::keys::kF1, platform::keys::kPgDn;

// 100 lines "Line n"; line 3 is a menu row with three picks, to lines 40, 50 and 60:
// "1" at column 3, "2" at column 20 (in emphasis), "3" at column 40, after a TAB.
std::string MenuDocument(char kind = 'f') {
  std::string text = std::string(1, kind) + "Title\r";
  for (int line = 1; line <= 100; ++line) {
    if (line == 3) {
      text +=
          "  1\x0f"
          "40 First" +
          std::string(10, ' ') +
          "\x03"
          "2\x04\x0f"
          "50 Second\t" +
          std::string(4, ' ') +
          "3\x0f"
          "60 Third\r";
    } else if (line == 5) {
      text +=
          "Same digit: 1\x0f"
          "70\r";
    } else {
      text += "Line " + std::to_string(line) + "\r";
    }
  }
  return text;
}

int TopLineAfter(TestMachine& machine, const std::string& document = MenuDocument()) {
  RunProgram(machine, MakeImage(document));
  return LineOnRow(machine, 2);
}

TEST(Pointer, WheelScrollsThreeLinesAsThreeKeysWould) {
  TestMachine machine;
  machine.Wheel(PointerAction::kWheelDown);
  machine.Wheel(PointerAction::kWheelDown);
  machine.Wheel(PointerAction::kWheelUp);
  RunProgram(machine, MakeImage(NumberedLines(100, "pTitle")));
  EXPECT_EQ(LineOnRow(machine, 2), 4);
  EXPECT_EQ(LineOnRow(machine, 24), 26);
  EXPECT_EQ(Counter(machine), 26);

  TestMachine at_the_ends;  // up at the top and down at the end move no further than keys would
  at_the_ends.Wheel(PointerAction::kWheelUp);
  at_the_ends.Extended(kPgDn);
  at_the_ends.Extended(kPgDn);
  at_the_ends.Extended(kPgDn);
  at_the_ends.Extended(kPgDn);
  at_the_ends.Wheel(PointerAction::kWheelDown);
  RunProgram(at_the_ends, MakeImage(NumberedLines(90, "pTitle")));
  EXPECT_EQ(LineOnRow(at_the_ends, 24), 90);
  EXPECT_EQ(Counter(at_the_ends), 90);
}

TEST(Pointer, ClickOnAPickRowFollowsThePickNearestTheClick) {
  struct Case {
    int column;
    int row;
    int top_line;  // on row 2 afterwards; 1: nothing followed
  } cases[] = {
      {3, 4, 40},                // the digit of the first pick
      {80, 4, 60},               // past the text of the row: the last pick is the nearest
      {11, 4, 40},               // nearer to 1 (column 3) than to 2 (column 20)
      {12, 4, 50}, {20, 4, 50},  // the emphasised digit
      {29, 4, 50},               // the TAB counts 8 columns: 3 stands in column 40, not 33
      {14, 6, 70},               // the pick of a row whose digit 1 the key 1 would not reach
      {3, 5, 1},                 // a row without a pick
      {3, 1, 1},                 // the title row
  };
  for (const Case& test : cases) {
    TestMachine machine;
    machine.Click(test.column, test.row);
    EXPECT_EQ(TopLineAfter(machine), test.top_line) << test.column << "," << test.row;
  }
}

// The cells a click follows are the cells handed to a display that marks picks as links.
TEST(Pointer, ThePicksShownAreTheDigitsAClickFollows) {
  using platform::PickCell;
  TestMachine machine;
  RunProgram(machine, MakeImage(MenuDocument()));
  EXPECT_EQ(machine.picks_shown, (std::vector<PickCell>{{3, 4}, {20, 4}, {40, 4}, {13, 6}}));

  TestMachine scrolled;  // three lines down: the menu row above the page, line 5 on row 3
  scrolled.Wheel(PointerAction::kWheelDown);
  RunProgram(scrolled, MakeImage(MenuDocument()));
  EXPECT_EQ(scrolled.picks_shown, (std::vector<PickCell>{{13, 3}}));
  TestMachine one_down;
  one_down.Type(" ");
  RunProgram(one_down, MakeImage(MenuDocument()));
  EXPECT_EQ(one_down.picks_shown, (std::vector<PickCell>{{3, 3}, {20, 3}, {40, 3}, {13, 5}}));
}

TEST(Pointer, OnlyALeftPressActs) {
  const std::vector<PointerEvent> ignored = {
      {PointerAction::kRelease, 0, 3, 4}, {PointerAction::kPress, 2, 3, 4},
      {PointerAction::kPress, 1, 3, 4},   {PointerAction::kDrag, 0, 3, 4},
      {PointerAction::kPress, 0, 81, 4},  // right of the page
      {PointerAction::kPress, 0, 3, 26},  // below it
  };
  for (const PointerEvent& event : ignored) {
    TestMachine machine;
    machine.Pointer(event);
    EXPECT_EQ(TopLineAfter(machine), 1);
  }
}

// The status line's hints act as the keys they name; the blanks and commas between them and
// "<P>rint" on a document without printing do nothing.
TEST(Pointer, ClickOnAStatusLineHintActsAsItsKey) {
  struct Case {
    int column;
    const char* document_kind;
    std::string bottom_row_begins;  // the bottom row afterwards (a prompt), or empty
    int top_line;
  } cases[] = {
      {9, "f", "Send to <P>rinter or <F>ile ?", 1},
      {15, "p", "<S>creen only or <W>hole manuscript ?", 1},  // printer only: the range first
      {9, "#", "", 1},
      {18, "f", "Find: ", 1},
      {26, "f", "", 1},   // Repeat with nothing found before: from the top, finds nothing
      {36, "f", "", 1},   // help: the box waits for its key (checked below)
      {48, "f", "", 2},   // the down arrow
      {55, "f", "", 23},  // Dn
      {61, "f", "", 78},  // End
      {16, "f", "", 1},
      {47, "f", "", 1},
      {57, "f", "", 1},
      {65, "f", "", 1},
      {76, "f", "", 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.column);
    TestMachine machine;
    machine.Click(test.column, 25);
    std::string document = MenuDocument();
    document[0] = test.document_kind[0];
    EXPECT_EQ(TopLineAfter(machine, document), test.top_line);
    if (!test.bottom_row_begins.empty()) {
      EXPECT_EQ(machine.Text(1, 25, static_cast<int>(test.bottom_row_begins.size())),
                test.bottom_row_begins);
    }
  }
  {
    TestMachine machine;
    machine.Click(40, 25);
    RunProgram(machine, MakeImage(MenuDocument()));
    EXPECT_EQ(machine.Text(36, 4, 8), "- Help -");
  }
  for (int column : {46, 50, 58}) {  // Up, PgUp, Hm after a PgDn
    TestMachine machine;
    machine.Extended(kPgDn);
    machine.Extended(kPgDn);
    machine.Click(column, 25);
    EXPECT_EQ(TopLineAfter(machine), column == 46 ? 44 : column == 50 ? 23 : 1) << column;
  }
  {
    TestMachine machine;
    machine.Click(70, 25);
    EXPECT_EQ(RunProgram(machine, MakeImage(MenuDocument())).exit_code, 0);
  }
}

TEST(Pointer, ClickClosesTheHelpAndLeavesNothingBehind) {
  TestMachine machine;
  machine.Extended(kF1);
  machine.Click(3, 4);  // on the pick's row under the box: it closes the box, nothing more
  RunProgram(machine, MakeImage(MenuDocument()));
  EXPECT_EQ(LineOnRow(machine, 2), 1);
  EXPECT_EQ(machine.Text(1, 4, 3), "  1");

  TestMachine wheel;  // the wheel is no click: the box stays
  wheel.Extended(kF1);
  wheel.Wheel(PointerAction::kWheelDown);
  RunProgram(wheel, MakeImage(MenuDocument()));
  EXPECT_EQ(wheel.Text(36, 4, 8), "- Help -");
}

// Clicks while a prompt or a question waits are dropped with the keys that follow them; a
// click that comes after the last key of a command waits for the key loop.
TEST(Pointer, PromptsAndQuestionsIgnoreClicks) {
  {
    TestMachine machine;
    machine.Type("FLine 9");
    machine.Click(3, 4);
    machine.Type("0\r");
    RunProgram(machine, MakeImage(MenuDocument()));
    EXPECT_EQ(LineOnRow(machine, 12), 90);
  }
  {
    TestMachine machine;
    machine.files["OUT"] = "old";
    machine.Type("PFWNOUT\r");
    machine.Click(70, 25);  // "Esc: quit" under the question
    machine.Click(3, 4);
    machine.Type("N");
    const auto result = RunProgram(machine, MakeImage(MenuDocument()));
    EXPECT_FALSE(result.exit_code);
    EXPECT_EQ(machine.files["OUT"], "old");
    EXPECT_EQ(LineOnRow(machine, 2), 1);
  }
  {
    TestMachine machine;
    machine.Type("FSame\r");
    machine.Click(14, 6);  // after the find's last key: the pick on line 5, still on row 6
    RunProgram(machine, MakeImage(MenuDocument()));
    EXPECT_EQ(LineOnRow(machine, 2), 70);
  }
}

// A print job drops the keys pressed while it runs (only Esc cancels it), and the mouse with
// them: neither the wheel nor a click on "Esc: quit" beside the banner acts once it is done.
TEST(Pointer, PrintingDropsTheMouseAsItDropsKeys) {
  for (const char* script : {"PPW\rNN", "PFWNOUT\r"}) {
    TestMachine machine;
    machine.Type(script);
    machine.Wheel(PointerAction::kWheelDown);
    machine.Click(70, 25);
    machine.Click(3, 4);  // the pick on line 3
    const auto result = RunProgram(machine, MakeImage(MenuDocument()));
    EXPECT_FALSE(result.exit_code) << script;
    EXPECT_EQ(LineOnRow(machine, 2), 1) << script;
    EXPECT_NE(machine.printer_output.size() + machine.files["OUT"].size(), 0u) << script;
  }
}

}  // namespace
