// The way back on the test machine: Backspace and Alt-Left return to the page each kind of
// jump left, step by step, for the last 32 jumps; moves are no jumps; the way back holds over
// a resize. Screens are 25 rows (23 text rows) unless a test resizes them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/key_codes.h"
#include "tests/support/program_run.h"

namespace {

using testing_support::LineOnRow;
using testing_support::MakeImage;
using testing_support::RunProgram;
using testing_support::TestMachine;

namespace keys = platform::keys;

// "Line 1" .. "Line 130"; line 40 holds a pick "2" to line 100 and is the first marker, so
// Alt-1 follows it and Alt-0 shows lines 33..55.
std::vector<uint8_t> Document() {
  std::string text;
  for (int line = 1; line <= 130; ++line) {
    text += line == 40 ? std::string("Line 40 pick 2\x0f") + "100" : "Line " + std::to_string(line);
    text += '\r';
  }
  return MakeImage(text);
}

void Back(TestMachine& machine) { machine.Type(std::string(1, char(keys::kBackspace))); }

// Brings line 40, and its pick's digit at column 14, onto row 2.
void ShowPickLine(TestMachine& machine) {
  machine.Extended(keys::kPgDn);                            // lines 23..45
  machine.Extended(keys::kPgDn);                            // lines 45..67
  for (int i = 0; i < 5; ++i) machine.Extended(keys::kUp);  // lines 40..62
}

TEST(JumpBack, EachKindOfJumpIsUndoneByBackspaceAndAltLeft) {
  struct Case {
    const char* name;
    std::function<void(TestMachine&)> jump;
    int top_line_after_jump;
  } cases[] = {
      {"digit pick", [](TestMachine& m) { m.Type("2"); }, 100},
      {"Alt-digit", [](TestMachine& m) { m.Extended(keys::AltDigit(1)); }, 100},
      {"Alt-0", [](TestMachine& m) { m.Extended(keys::kAlt0); }, 33},
      {"found match", [](TestMachine& m) { m.Type("Fline 120\r"); }, 110},
      {"click on a pick", [](TestMachine& m) { m.Click(14, 2); }, 100},
  };
  for (const Case& test : cases) {
    for (const bool alt_left : {false, true}) {
      SCOPED_TRACE(std::string(test.name) + (alt_left ? ", Alt-Left" : ", Backspace"));
      TestMachine jumped;
      ShowPickLine(jumped);
      test.jump(jumped);
      RunProgram(jumped, Document());
      ASSERT_EQ(LineOnRow(jumped, 2), test.top_line_after_jump);

      TestMachine machine;
      ShowPickLine(machine);
      test.jump(machine);
      if (alt_left) {
        machine.Extended(keys::kAltLeft);
      } else {
        Back(machine);
      }
      RunProgram(machine, Document());
      EXPECT_EQ(LineOnRow(machine, 2), 40);
      EXPECT_EQ(LineOnRow(machine, 24), 62);
      EXPECT_EQ(testing_support::Counter(machine), 62);
    }
  }
}

TEST(JumpBack, GoesBackStepByStepAndThenDoesNothing) {
  TestMachine machine;
  machine.Extended(keys::kAlt0);        // 1 -> 33
  machine.Type("Fline 120\r");          // 33 -> 110
  machine.Extended(keys::kEnd);         // a move to 108, no jump
  machine.Extended(keys::AltDigit(1));  // 108 -> 100
  Back(machine);                        // 108
  Back(machine);                        // 33
  Back(machine);                        // 1
  Back(machine);                        // nothing left: stays
  RunProgram(machine, Document());
  EXPECT_EQ(LineOnRow(machine, 2), 1);

  std::map<int, int> after;  // Backspaces pressed -> top line shown
  for (int presses = 1; presses <= 3; ++presses) {
    TestMachine step;
    step.Extended(keys::kAlt0);
    step.Type("Fline 120\r");
    step.Extended(keys::kEnd);
    step.Extended(keys::AltDigit(1));
    for (int i = 0; i < presses; ++i) Back(step);
    RunProgram(step, Document());
    after[presses] = LineOnRow(step, 2);
  }
  EXPECT_EQ(after, (std::map<int, int>{{1, 108}, {2, 33}, {3, 1}}));
}

TEST(JumpBack, NothingToGoBackToDrawsNothing) {
  // Moves, an invalid target and a jump to the page already shown are no jumps.
  std::string text =
      "Line 1 pick 3\x0f"
      "9999\rLine 2\r";
  for (int line = 3; line <= 60; ++line) text += "Line " + std::to_string(line) + "\r";
  TestMachine machine;
  machine.Extended(keys::kPgDn);
  machine.Extended(keys::kHome);
  machine.Type("3");              // invalid line number: beeps, stays
  machine.Extended(keys::kAlt0);  // the main menu is the first page already
  machine.Type("x");              // the key read that shows the page as it stands
  RunProgram(machine, MakeImage(text));
  const std::string before = machine.RowText(2) + machine.RowText(24);

  TestMachine back;
  back.Extended(keys::kPgDn);
  back.Extended(keys::kHome);
  back.Type("3");
  back.Extended(keys::kAlt0);
  back.Extended(keys::kAltLeft);
  back.Type("\b");
  RunProgram(back, MakeImage(text));
  EXPECT_EQ(back.RowText(2) + back.RowText(24), before);
  EXPECT_EQ(LineOnRow(back, 2), 1);
}

TEST(JumpBack, KeepsTheLast32Jumps) {
  // Alt-0 then Alt-1, twenty times: 40 jumps, leaving the pages of lines 1, then 33 and 100 in
  // turn. Of them the last 32 are kept: 31 steps back reach the page the tenth jump left (33),
  // 32 the ninth's (100), and further steps do nothing.
  std::map<int, int> after;  // Backspaces pressed -> line on row 2
  for (const int presses : {31, 32, 40}) {
    TestMachine machine;
    for (int i = 0; i < 20; ++i) {
      machine.Extended(keys::kAlt0);
      machine.Extended(keys::AltDigit(1));
    }
    for (int i = 0; i < presses; ++i) Back(machine);
    RunProgram(machine, Document());
    after[presses] = LineOnRow(machine, 2);
  }
  EXPECT_EQ(after, (std::map<int, int>{{31, 33}, {32, 100}, {40, 100}}));
}

TEST(JumpBack, AfterAResizeTheLeftPageComesBackInTheNewHeight) {
  TestMachine machine;
  ShowPickLine(machine);
  machine.Type("2");  // 40 -> 100
  machine.Resize(40);
  Back(machine);
  RunProgram(machine, Document());
  EXPECT_EQ(LineOnRow(machine, 2), 40);
  EXPECT_EQ(LineOnRow(machine, 39), 77);
  EXPECT_EQ(testing_support::Counter(machine), 77);
}

}  // namespace
