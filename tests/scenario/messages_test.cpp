// Messages, yes/no questions and the printing banner on the bottom row: exactly the cells of
// their text from column 1, the rest of the row kept, keys left queued, the bell first.
#include <gtest/gtest.h>

#include "console/messages.h"
#include "platform/key_codes.h"
#include "tests/support/program_run.h"
#include "tests/support/viewer_bench.h"
#include "viewer/page_renderer.h"

namespace {

using testing_support::MakeImage;
using testing_support::RunProgram;
using testing_support::ScriptEnd;
using testing_support::TestMachine;

constexpr uint8_t kStatusAttr = 0x1F;

// Keeps the bottom row's characters and attributes as they stood while each delay ran.
class SnapshotMachine : public TestMachine {
 public:
  struct Row {
    std::string text;
    std::vector<uint8_t> attrs;
  };
  std::vector<Row> rows_during_delays;

  void Delay(unsigned milliseconds) override {
    Row row{RowText(Rows()), {}};
    for (int column = 1; column <= 80; ++column) row.attrs.push_back(AttrAt(column, Rows()));
    rows_during_delays.push_back(row);
    TestMachine::Delay(milliseconds);
  }
};

// A viewer state on the test machine with the status line and a line counter on row 25.
struct BottomRow : testing_support::ViewerBench<SnapshotMachine> {
  std::string status_line;  // the row as ShowStatusLine draws it
  std::string with_counter;

  BottomRow() {
    globals.Palette.StatusAttr = kStatusAttr;
    viewer::ShowStatusLine(state);
    status_line = machine.RowText(25);
    state.LineCount = 130;
    state.BottomLine = 45;
    viewer::ShowLineCounter(state);
    with_counter = machine.RowText(25);
  }
};

TEST(Message, CoversItsTextAndOneSpaceForTwoSeconds) {
  BottomRow bench;
  bench.machine.Type("ab");
  console::ShowMessage(bench.state, "Invalid line number");

  ASSERT_EQ(bench.machine.rows_during_delays.size(), 1u);
  const SnapshotMachine::Row& shown = bench.machine.rows_during_delays[0];
  EXPECT_EQ(shown.text.substr(0, 20), "Invalid line number ");
  EXPECT_EQ(shown.text.substr(20), bench.with_counter.substr(20));  // counter's number kept
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(shown.attrs[column - 1], column <= 20 ? 0xF0 : kStatusAttr) << column;
  }
  EXPECT_EQ(bench.machine.events.back().value, 2000u);
  EXPECT_EQ(bench.machine.clock_ms, 2000u);

  EXPECT_EQ(bench.machine.RowText(25), bench.status_line);
  ASSERT_TRUE(bench.machine.KeyAvailable());  // keys typed meanwhile stay queued, in order
  EXPECT_EQ(bench.machine.ReadKeyByte(), 'a');
  EXPECT_EQ(bench.machine.ReadKeyByte(), 'b');
}

TEST(Message, BellRingsBeforeTheTextAndQueuedKeysActAfterIt) {
  SnapshotMachine machine;
  machine.Type("5");
  machine.Extended(platform::keys::kPgDn);  // typed while the message stands
  RunProgram(machine, MakeImage(testing_support::Lines({"Line 1",
                                                        "Bad 5\x0f"
                                                        "0",
                                                        "Line 3"}) +
                                testing_support::NumberedLines(60)));
  ASSERT_EQ(machine.events.size(), 2u);
  EXPECT_EQ(machine.events[0].kind, "beep");
  EXPECT_EQ(machine.events[1].kind, "delay");
  EXPECT_EQ(machine.events[1].text.substr(0, 20), "Invalid line number ");
  EXPECT_EQ(machine.rows_during_delays[0].attrs[0], 0xF0);
  EXPECT_EQ(machine.Text(1, 2, 7), "Line 20");  // PgDn after the message: B was 23
}

TEST(YesNo, QuestionFillsItsColumnsAndIgnoresOtherKeys) {
  BottomRow bench;
  bench.machine.Type("\x1b\rq!");
  EXPECT_THROW(console::AskYesNo(bench.state, "Pause after each page"), ScriptEnd);

  // Still waiting after Esc, Enter and other keys, all of them read.
  EXPECT_FALSE(bench.machine.KeyAvailable());
  EXPECT_EQ(bench.machine.Text(1, 25, 30), "Pause after each page ? (Y/N) ");
  EXPECT_EQ(bench.machine.Text(31, 25, 50), bench.with_counter.substr(30));
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(bench.machine.AttrAt(column, 25), column <= 30 ? 0x1E : kStatusAttr) << column;
  }
  EXPECT_TRUE(bench.machine.events.empty());  // no delay, no bell
}

TEST(YesNo, ExtendedKeysAreNoAnswer) {
  // Alt-2 and Shift-F6 send the scan codes of "y" and "Y", Keypad + and Alt-F7 those of
  // "N" and "n": still no answer.
  BottomRow bench;
  for (uint8_t scan : {121, 89, 78, 110}) bench.machine.Extended(scan);
  EXPECT_THROW(console::AskYesNo(bench.state, "Overwrite"), ScriptEnd);
  EXPECT_EQ(bench.machine.Text(1, 25, 18), "Overwrite ? (Y/N) ");

  // The question reads key bytes itself: ExtendedKey keeps what the key loop's last read set.
  BottomRow answered;
  answered.globals.ExtendedKey = true;
  answered.machine.Extended(platform::keys::AltDigit(2));
  answered.machine.Type("n");
  EXPECT_FALSE(console::AskYesNo(answered.state, "Overwrite"));
  EXPECT_TRUE(answered.globals.ExtendedKey);
}

TEST(YesNo, EitherCaseAnswersAndLeavesTheStatusLine) {
  struct Case {
    std::string keys;
    bool yes;
  } cases[] = {{"y", true},
               {"Y", true},
               {"n", false},
               {"N", false},
               {"\x1b"
                "a\r7n",
                false},
               {"\x1bY", true}};
  for (const Case& c : cases) {
    BottomRow bench;
    bench.machine.Type(c.keys + "Z");
    EXPECT_EQ(console::AskYesNo(bench.state, "Pause after each page"), c.yes) << c.keys;
    EXPECT_EQ(bench.state.LastKey, c.yes ? 'Y' : 'N') << c.keys;
    EXPECT_EQ(bench.machine.RowText(25), bench.status_line) << c.keys;
    ASSERT_TRUE(bench.machine.KeyAvailable()) << c.keys;  // the key after the answer waits
    EXPECT_EQ(bench.machine.ReadKeyByte(), 'Z') << c.keys;
  }
}

TEST(PrintBanner, ThirtyFourCellsAndTheRowLeftAsItIs) {
  BottomRow bench;
  console::ShowPrintBanner(bench.state);
  EXPECT_EQ(bench.machine.Text(1, 25, 34), "  PRINTING (press Esc to cancel)  ");
  EXPECT_EQ(bench.machine.Text(35, 25, 46), bench.with_counter.substr(34));
  EXPECT_EQ(bench.machine.AttrAt(34, 25), 0x1E);
  EXPECT_EQ(bench.machine.AttrAt(35, 25), kStatusAttr);
  EXPECT_TRUE(bench.machine.events.empty());
}

}  // namespace
