// The terminal's size changing while the program runs: the page laid out again at the key
// loop's turn with the same line on row 2, commands that were running when it happened, the
// too-small terminal, and every command using the new height afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "tests/support/program_run.h"

namespace {

using testing_support::Counter;
using testing_support::LineOnRow;
using testing_support::MakeImage;
using testing_support::NumberedLines;
using testing_support::RunProgram;
using testing_support::TestMachine;

using platform::keys::kDown, platform::keys::kEnd, platform::keys::kF1, platform::keys::kPgDn,
    platform::keys::kUp;
constexpr uint8_t kStatus = 0x1F, kNormal = 0x70;
const std::string kHints = "<F>ind, <R>epeat, F1: Help, \x18/\x19,PgUp/Dn,Hm/End, Esc: quit";

const std::vector<uint8_t>& Numbered100() {
  static const std::vector<uint8_t> image = MakeImage(NumberedLines(100, "pTitle"));
  return image;
}

// The whole screen as a layout of `rows` rows must show it: the title, lines from `top_line`
// + 1 on (blank past the end), the status line and the counter on the bottom row.
void ExpectLayout(const TestMachine& machine, int rows, int top_line, int line_count = 100) {
  ASSERT_EQ(machine.Rows(), rows);
  EXPECT_EQ(machine.Text(1, 1, 6), "Title ");
  for (int row = 2; row < rows; ++row) {
    const int line = top_line + row - 1;
    EXPECT_EQ(LineOnRow(machine, row), line <= line_count ? line : 0) << "row " << row;
    EXPECT_EQ(machine.AttrAt(80, row), kNormal) << "row " << row;
  }
  const int bottom_line = top_line + rows - 2;
  EXPECT_EQ(machine.Text(18, rows, static_cast<int>(kHints.size())), kHints);
  EXPECT_EQ(machine.Text(1, rows, 7), bottom_line < line_count ? " More.." : " End   ");
  EXPECT_EQ(Counter(machine), bottom_line);
  EXPECT_EQ(machine.AttrAt(80, rows), kStatus);
}

struct ResizeCase {
  const char* name;
  int rows_before;
  std::vector<uint8_t> moves;  // extended keys before the resize
  int rows_after;
  int top_line;  // lines above row 2, before and after
};

TEST(Resize, SameLineStaysOnRowTwoGrowingAndShrinking) {
  const ResizeCase cases[] = {
      {"first page grown", 25, {}, 40, 0},
      {"first page shrunk", 40, {}, 24, 0},
      {"mid-document grown", 25, {kPgDn}, 50, 22},
      {"mid-document shrunk", 50, {kPgDn}, 30, 47},
      {"last page grown past the end", 25, {kEnd}, 60, 77},
      {"last page shrunk", 25, {kEnd}, 24, 77},
      {"taller than the page can be", 25, {kDown}, 300, 1},
  };
  for (const ResizeCase& test : cases) {
    SCOPED_TRACE(test.name);
    TestMachine machine(test.rows_before);
    for (uint8_t key : test.moves) machine.Extended(key);
    machine.Resize(test.rows_after);
    EXPECT_FALSE(RunProgram(machine, Numbered100()).exit_code);
    ExpectLayout(machine, std::min(test.rows_after, 255), test.top_line);
  }
}

// Emphasis carried from a kept row into a row that comes into view, as after Down.
TEST(Resize, NewRowsContinueTheEmphasisOfTheRowAbove) {
  std::string text = "pTitle\r";
  for (int line = 1; line <= 23; ++line) text += "Line " + std::to_string(line) + "\r";
  text +=
      "\x06"
      "bold begins\rstill bold\r";
  TestMachine machine;
  machine.Resize(30);
  RunProgram(machine, MakeImage(text));
  EXPECT_EQ(machine.AttrAt(1, 24), kNormal);
  EXPECT_EQ(machine.AttrAt(1, 25), 0x71);  // the byte 6 switched it on
  EXPECT_EQ(machine.AttrAt(1, 26), 0x71);
}

// After a shrink, the next Down continues the emphasis of the new bottom row, not the old.
TEST(Resize, DownAfterAShrinkContinuesTheEmphasisOfTheNewBottomRow) {
  std::string text = "pTitle\r";
  for (int line = 1; line <= 40; ++line) {
    text += (line == 20   ? "\x06"
             : line == 26 ? "\x05"
                          : "") +
            std::string("Line ") + std::to_string(line) + "\r";
  }
  TestMachine machine(30);
  machine.Resize(24);
  machine.Extended(kDown);
  RunProgram(machine, MakeImage(text));
  EXPECT_EQ(LineOnRow(machine, 22), 22);
  EXPECT_EQ(machine.AttrAt(1, 22), 0x71);
  EXPECT_EQ(machine.AttrAt(1, 23), 0x71);
}

// After a resize the moves, a digit pick's scan and find's row 12 work with the new height.
TEST(Resize, EveryPartUsesTheNewHeight) {
  {
    TestMachine machine;
    machine.Resize(40);
    machine.Extended(kPgDn);  // B was 38: lines 38 to 75
    RunProgram(machine, Numbered100());
    ExpectLayout(machine, 40, 37);
  }
  {
    TestMachine machine(40);
    machine.Resize(24);
    machine.Extended(kDown);
    machine.Extended(kUp);
    machine.Extended(kUp);
    RunProgram(machine, Numbered100());
    ExpectLayout(machine, 24, 0);
  }
  {
    // A pick on row 30 is past the bottom text row of 25 rows but on the screen of 40.
    std::string text = "pTitle\r";
    for (int line = 1; line <= 60; ++line)
      text += line == 29 ? "4\x0f"
                           "55\r"
                         : "Line " + std::to_string(line) + "\r";
    TestMachine machine;
    machine.Resize(40);
    machine.Type("4");
    RunProgram(machine, MakeImage(text));
    EXPECT_EQ(LineOnRow(machine, 2), 55);
  }
  {
    TestMachine machine;
    machine.Resize(50);
    machine.Type("FLine 90\r");
    RunProgram(machine, Numbered100());
    EXPECT_EQ(LineOnRow(machine, 12), 90);  // row 12 whatever the height
    EXPECT_EQ(machine.Text(1, 12, 7), "Line 90");
    EXPECT_EQ(machine.AttrAt(1, 12), 0x1A);
    EXPECT_EQ(Counter(machine), 90 - 11 + 48);
  }
}

// A resize while a command waits for keys changes nothing under it: the prompt, question or
// box stays where it was drawn, nothing typed is lost, and the page takes the new layout when
// the command is done.
TEST(Resize, DuringAPromptAQuestionOrTheHelpTheNewLayoutComesAfterIt) {
  {
    TestMachine machine;
    machine.Type("FLi");
    machine.Resize(40);
    machine.Type("ne 50\r");
    RunProgram(machine, Numbered100());
    // Found on the 25-row layout (line 50 on row 12), then laid out for 40 rows, the
    // highlight kept.
    ExpectLayout(machine, 40, 39);
    EXPECT_EQ(machine.AttrAt(1, 12), 0x1A);
  }
  {
    TestMachine machine;
    machine.Extended(kPgDn);
    machine.Type("F");
    machine.Resize(30);
    RunProgram(machine, Numbered100());  // the script ends while the prompt waits
    EXPECT_EQ(machine.Rows(), 25);
    EXPECT_EQ(machine.Text(1, 25, 6), "Find: ");
  }
  {
    TestMachine machine;
    machine.files["OUT"] = "x";
    machine.Type("PFWNOUT\r");  // to a file, the whole document, no style, OUT exists
    machine.Resize(30);
    machine.Type("Y");
    RunProgram(machine, MakeImage(NumberedLines(100, "fTitle")));
    EXPECT_EQ(machine.files["OUT"].substr(0, 8), "Line 1\r\n");
    ExpectLayout(machine, 30, 0);
  }
  {
    TestMachine machine;
    machine.Extended(kF1);
    machine.Resize(24);
    machine.Type("x");
    RunProgram(machine, Numbered100());
    ExpectLayout(machine, 24, 0);  // the help closed on x and the page came back, then the layout
  }
}

TEST(Resize, TooSmallIgnoresKeysButEscAndCtrlBreak) {
  {
    TestMachine machine;
    machine.Resize(20, 70);
    machine.Extended(kPgDn);
    machine.Type("F2");
    RunProgram(machine, Numbered100());
    EXPECT_EQ(machine.Rows(), 25);  // the page waits, unchanged, for a usable size
    ExpectLayout(machine, 25, 0);
  }
  {
    TestMachine machine;
    machine.Resize(30, 79);
    machine.Extended(kDown);
    machine.Resize(30, 80);
    machine.Extended(kDown);
    RunProgram(machine, Numbered100());
    ExpectLayout(machine, 30, 1);
  }
  {
    TestMachine machine;
    machine.Resize(23);
    machine.Type("\x1b");
    EXPECT_EQ(RunProgram(machine, Numbered100()).exit_code, 0);
  }
  {
    TestMachine machine;
    machine.Resize(10, 10);
    machine.Break();
    machine.Type("x");
    EXPECT_EQ(RunProgram(machine, Numbered100()).exit_code, 255);
  }
}

}  // namespace
