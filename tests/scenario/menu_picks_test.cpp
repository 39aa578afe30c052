// Menu picks and line jumps on the test machine: digit keys on the screen, Alt-1..Alt-9,
// Alt-0's main menu and the bell for bad targets. Screens are 25 rows: 23 text rows.
#include <gtest/gtest.h>

#include <map>

#include "platform/key_codes.h"
#include "tests/support/program_run.h"

namespace {

using testing_support::Counter;
using testing_support::LineOnRow;
using testing_support::MakeImage;
using testing_support::MakeImageWithLength;
using testing_support::RunProgram;
using testing_support::TestMachine;

using platform::keys::AltDigit, platform::keys::kAlt0, platform::keys::kEnd, platform::keys::kPgDn;
constexpr uint8_t kAlt1 = AltDigit(1);
constexpr uint8_t kShiftF5 = platform::keys::kShiftF1 + 4;  // upper-cases like Alt-1's 120

// "Line 1" .. "Line count", each CR-ended, with some lines replaced.
std::string Document(int count, const std::map<int, std::string>& replaced = {}) {
  std::string text;
  for (int line = 1; line <= count; ++line) {
    const auto it = replaced.find(line);
    text += (it != replaced.end() ? it->second : "Line " + std::to_string(line)) + '\r';
  }
  return text;
}

struct Key {
  bool extended;
  uint8_t code;
};

void Press(TestMachine& machine, Key key) {
  if (key.extended) {
    machine.Extended(key.code);
  } else {
    machine.Type(std::string(1, static_cast<char>(key.code)));
  }
}

bool Beeped(const TestMachine& machine) {
  for (const auto& event : machine.events) {
    if (event.kind == "beep") return true;
  }
  return false;
}

TEST(DigitPick, PlainAndEmphasisedPicksJumpToTheirLine) {
  struct Case {
    std::string pick_line;
    Key key;
  } cases[] = {
      {"Go to 2\x0f"
       "40",
       {false, '2'}},
      {"Go to \x03"
       "2\x04\x0f"
       "40",
       {false, '2'}},  // emphasis around the digit
      {"Go \x10\x03"
       "2\x11\x05\x04\x0f"
       "40",
       {false, '2'}},  // several codes
      {"Go to \x03"
       "2\x04\x0f"
       "40",
       {true, kAlt1}},  // the same pick by Alt-1
      {"Go to \x03"
       "2\x04\x0f"
       "40",
       {true, kShiftF5}},
  };
  for (const Case& c : cases) {
    TestMachine machine;
    Press(machine, c.key);
    RunProgram(machine, MakeImage(Document(130, {{3, c.pick_line}})));
    EXPECT_EQ(LineOnRow(machine, 2), 40) << c.pick_line;
    EXPECT_EQ(LineOnRow(machine, 24), 62) << c.pick_line;
    EXPECT_EQ(Counter(machine), 62) << c.pick_line;
    EXPECT_FALSE(Beeped(machine));
  }
}

TEST(DigitPick, OnlyTheFirstFiveTargetDigitsCount) {
  TestMachine machine;
  machine.Extended(kPgDn);  // lines 23..45, the pick on line 30
  machine.Type("1");
  RunProgram(machine, MakeImage(Document(130, {{30,
                                                "Back 1\x0f"
                                                "000012"}})));
  EXPECT_EQ(LineOnRow(machine, 2), 1);
  EXPECT_EQ(Counter(machine), 23);
}

TEST(DigitPick, DigitsThatAreNoPicksArePassedOver) {
  // A space between digit and marker: no pick, nothing happens at all.
  TestMachine spaced;
  spaced.Type("2");
  RunProgram(spaced, MakeImage(Document(130, {{3,
                                               "See 2 \x0f"
                                               "40"}})));
  EXPECT_EQ(LineOnRow(spaced, 2), 1);
  EXPECT_TRUE(spaced.events.empty());

  // Only style codes lie between a pick's digit and its marker: a line end does not.
  TestMachine wrapped;
  wrapped.Type("2");
  RunProgram(wrapped, MakeImage(Document(130, {{3, "See 2\x03"},
                                               {4,
                                                "\x04\x0f"
                                                "40"}})));
  EXPECT_EQ(LineOnRow(wrapped, 2), 1);
  EXPECT_TRUE(wrapped.events.empty());

  // A year before the pick, a repeated digit right before it, the hidden target of another
  // pick holding the digit: the real pick still wins.
  TestMachine year;
  year.Type("1");
  RunProgram(year, MakeImage(Document(130, {{2,
                                             "Since 1995, 2\x0f"
                                             "1111"},
                                            {5,
                                             "Menu: 11\x0f"
                                             "60"}})));
  EXPECT_EQ(LineOnRow(year, 2), 60);
  EXPECT_FALSE(Beeped(year));
}

TEST(DigitPick, ScanEndsWithTheBottomTextRow) {
  struct Case {
    int rows;  // the first page shows lines 1..rows - 2
    int pick_line;
    int top_line;
  } cases[] = {{25, 23, 60}, {25, 24, 1}, {43, 41, 60}, {43, 42, 1}, {50, 48, 60}, {50, 49, 1}};
  for (const Case& c : cases) {
    TestMachine machine(c.rows);
    machine.Type("7");
    RunProgram(machine, MakeImage(Document(130, {{c.pick_line,
                                                  "Pick 7\x0f"
                                                  "60"}})));
    EXPECT_EQ(LineOnRow(machine, 2), c.top_line) << c.rows << " rows, line " << c.pick_line;
  }

  // Lower on the document the scan starts from the top row, not from line 1.
  TestMachine below;
  below.Extended(kPgDn);  // lines 23..45
  below.Type("4");
  RunProgram(below, MakeImage(Document(130, {{10,
                                              "Off screen 4\x0f"
                                              "90"},
                                             {44,
                                              "On screen 4\x0f"
                                              "100"}})));
  EXPECT_EQ(LineOnRow(below, 2), 100);
}

TEST(DigitPick, PickBeyondTheNinetyNinthLineStillFollowed) {
  // No marker in lines 1..99: the Alt keys do nothing, a digit on the screen still jumps.
  const auto image = MakeImage(Document(200, {{110,
                                               "Up 3\x0f"
                                               "5"}}));
  TestMachine alt;
  for (int i = 0; i < 4; ++i) alt.Extended(kPgDn);  // lines 89..111
  alt.Extended(kAlt1);
  alt.Extended(kAlt0);
  RunProgram(alt, image);
  EXPECT_EQ(LineOnRow(alt, 2), 89);

  TestMachine digit;
  for (int i = 0; i < 4; ++i) digit.Extended(kPgDn);
  digit.Type("3");
  RunProgram(digit, image);
  EXPECT_EQ(LineOnRow(digit, 2), 5);
}

TEST(AltPick, FollowsTheNthMarkerWhateverItsDigit) {
  // Three markers: the second has no digit before it, the third stands behind a '1'.
  const auto image = MakeImage(Document(130, {{4,
                                               "a 1\x0f"
                                               "50"},
                                              {5,
                                               "\x0f"
                                               "70"},
                                              {6,
                                               "c 1\x0f"
                                               "90"}}));
  struct Case {
    uint8_t scan;
    int top_line;
  } cases[] = {
      {kAlt1, 50}, {AltDigit(2), 70}, {AltDigit(3), 90}, {AltDigit(4), 1}, {AltDigit(9), 1}};
  for (const Case& c : cases) {
    TestMachine machine;
    machine.Extended(c.scan);
    RunProgram(machine, image);
    EXPECT_EQ(LineOnRow(machine, 2), c.top_line) << int(c.scan);
    EXPECT_FALSE(Beeped(machine)) << int(c.scan);
  }
}

TEST(AltPick, TargetOfTheLastLineLeavesBlankRowsBelowIt) {
  TestMachine machine;
  machine.Extended(kAlt1);
  RunProgram(machine, MakeImage(Document(130, {{2,
                                                "End 1\x0f"
                                                "130"}})));
  EXPECT_EQ(LineOnRow(machine, 2), 130);
  EXPECT_EQ(machine.RowText(3), std::string(80, ' '));
  EXPECT_EQ(machine.RowText(24), std::string(80, ' '));
  EXPECT_EQ(machine.Text(1, 25, 7), " End   ");
  EXPECT_EQ(Counter(machine), 152);
}

TEST(MainMenu, PageStartsEightLinesAboveTheLineAfterTheFirstMarker) {
  struct Case {
    int marker_line;
    std::string marker_text;
    int top_line;
  } cases[] = {
      {20,
       "Menu 1\x0f"
       "50",
       13},  // inside line 20: line 20 on row 9
      {3,
       "Menu 1\x0f"
       "50",
       1},  // a heading shorter than seven lines
      {20,
       "\x0f"
       "50",
       12},  // a marker on its line's first byte: that line is i
  };
  for (const Case& c : cases) {
    TestMachine machine;
    machine.Extended(kEnd);  // lines 108..130
    machine.Extended(kAlt0);
    RunProgram(machine, MakeImage(Document(130, {{c.marker_line, c.marker_text}})));
    EXPECT_EQ(LineOnRow(machine, 2), c.top_line) << c.marker_line << c.marker_text;
    EXPECT_EQ(Counter(machine), c.top_line + 22) << c.marker_line << c.marker_text;
  }

  TestMachine row9;
  row9.Extended(kAlt0);
  RunProgram(row9, MakeImage(Document(130, {{20,
                                             "Main menu 1\x0f"
                                             "50"}})));
  EXPECT_EQ(row9.Text(1, 9, 11), "Main menu 1");
}

TEST(MainMenu, FirstMarkerNearTheEndDoesNothing) {
  struct Case {
    int marker_line;  // of 30 lines; End shows lines 8..30
    int top_line;
  } cases[] = {{30, 8}, {29, 8}, {28, 21}};
  for (const Case& c : cases) {
    TestMachine machine;
    machine.Extended(kEnd);
    machine.Extended(kAlt0);
    RunProgram(machine, MakeImage(Document(30, {{c.marker_line,
                                                 "x 1\x0f"
                                                 "5"}})));
    EXPECT_EQ(LineOnRow(machine, 2), c.top_line) << c.marker_line;
  }
}

TEST(InvalidTarget, BellThenMessageForTwoSecondsAndThePageKept) {
  for (std::string target : {"", "0", "00000", "131", "99999", "0000012"}) {
    const auto image = MakeImage(Document(130, {{30, "Bad 5\x0f" + target + " text"}}));
    TestMachine before;
    before.Extended(kPgDn);
    RunProgram(before, image);

    TestMachine machine;
    machine.Extended(kPgDn);
    machine.Type("5");
    RunProgram(machine, image);
    ASSERT_EQ(machine.events.size(), 2u) << target;
    EXPECT_EQ(machine.events[0].kind, "beep") << target;
    EXPECT_EQ(machine.events[1].kind, "delay") << target;
    EXPECT_EQ(machine.events[1].value, 2000u) << target;
    EXPECT_EQ(machine.events[1].text.substr(0, 20), "Invalid line number ") << target;
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(machine.RowText(row), before.RowText(row)) << target << " row " << row;
    }
  }
}

TEST(InvalidTarget, ScansStopAtTheEndOfTheText) {
  // The bytes after TextEnd (here the digit '2', a marker and '2') are not part of the text
  // and must not complete a pick that the text itself cuts off.
  const std::string head = "Line 1\rLine 2\rLine 3\r";
  struct Case {
    std::string tail;     // the last bytes of the text, no CR after them
    std::string padding;  // what follows TextEnd in the block
    bool invalid;
  } cases[] = {
      {"7\x0f", "2", true},  // a marker at TextEnd: no digits are left for it
      {"7",
       "\x0f"
       "2",
       false},  // a digit at TextEnd: its marker lies outside the text
  };
  for (const Case& c : cases) {
    const std::string text = head + c.tail;
    TestMachine machine;
    machine.Type("7");
    RunProgram(machine,
               MakeImageWithLength(text + c.padding, static_cast<uint16_t>(text.size() + 1)));
    EXPECT_EQ(Beeped(machine), c.invalid) << c.tail;
    EXPECT_EQ(LineOnRow(machine, 2), 1) << c.tail;
  }
}

}  // namespace
