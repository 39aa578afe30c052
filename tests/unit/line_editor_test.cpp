// The line-input editor on the test machine: a table of key scripts with the text, outcome
// and cursor cell they must leave, the field's band and the cursor while editing, and
// InsertMode kept between calls. Keys are bytes as the keyboard gives them: "\0K" is Left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/line_editor.h"
#include "tests/support/program_run.h"
#include "tests/support/viewer_bench.h"

namespace {

using testing_support::MakeImage;
using testing_support::ScriptEnd;
using testing_support::TestMachine;

// The length is given because the key starts with a zero byte: a string built from the bare
// literal would stop there and be empty.
const std::string kHome("\0G", 2);
const std::string kLeft("\0K", 2);
const std::string kRight("\0M", 2);
const std::string kEnd("\0O", 2);
const std::string kIns("\0R", 2);
const std::string kDel("\0S", 2);
const std::string kF1("\0;", 2);
const std::string kAltBracket("\0\x1b", 2);    // an extended key whose scan code is 27
const std::string kAltEqualsLow("\0\x0d", 2);  // an extended key whose scan code is 13

constexpr int kColumn = 15;
constexpr int kRow = 25;

struct EditorBench : testing_support::ViewerBench<> {
  // Enter must leave 1 here and Esc 0, so 99 shows up as a failure if the editor returns without
  // setting the outcome.
  uint16_t outcome = 99;

  // Differs from the field's 0x1F, so a test can tell whether the normal attribute was put back
  // after editing.
  EditorBench() { globals.Palette.NormalAttr = 0x70; }
  // Queues the whole script before the editor starts. The script must hold an Enter or Esc that
  // ends the edit, or the machine runs out of keys and throws ScriptEnd. The text is copied into a
  // string of its own, so a test can keep it across further calls.
  std::string Edit(std::string_view initial, int max_length, std::string_view keys) {
    machine.Type(keys);
    return std::string(
        console::EditLine(state, kColumn, kRow, initial, max_length, outcome).view());
  }
  // Turns the screen column into a position in the field, counted from 1: column 15 is position 1,
  // and after "A" and Enter the cursor is on column 16, position 2.
  int CursorPos() const { return machine.cursor_column - kColumn + 1; }
};

struct EditCase {
  const char* name;
  std::string initial;
  int max_length;
  bool insert_mode;
  std::string keys;
  std::string text;
  uint16_t outcome;
  int cursor_pos;
};

const std::vector<EditCase>& EditCases() {
  // Both table tests walk these rows, so a new row is also replayed key by key. In "full field in
  // insert mode drops keys", End puts the cursor on cell 5 of 5, Left moves it to 4, and Z finds
  // no room: the text stays "ABCDE" and the cursor stays on 4.
  static const std::vector<EditCase> cases = {
      {"first printable key replaces", "OUTFILE", 28, true, "A\r", "A", 1, 2},
      {"End then a key appends", "OUTFILE", 28, true, kEnd + "A\r", "OUTFILEA", 1, 9},
      {"Enter first returns the initial text", "OUTFILE", 28, true, "\r", "OUTFILE", 1, 8},
      {"Esc returns the initial text", "OUTFILE", 28, true, "XY" + kLeft + "\x1b", "OUTFILE", 0, 2},
      {"Esc first", "abc", 28, true, "\x1b", "abc", 0, 4},
      {"empty text and Enter", "", 28, true, "\r", "", 1, 1},
      {"full text starts on its last cell", "ABCDE", 5, true, "\r", "ABCDE", 1, 5},
      {"full field in insert mode drops keys", "ABCDE", 5, true, kEnd + kLeft + "Z\r", "ABCDE", 1,
       4},
      {"a deleted character makes room", "ABCDE", 5, true, kHome + kDel + "Z\r", "ZBCDE", 1, 2},
      {"overwrite on the last cell keeps the cursor", "ABCDE", 5, false, kEnd + "XY\r", "ABCDY", 1,
       5},
      {"overwrite past the end grows the text", "AB", 5, false, kEnd + "XY\r", "ABXY", 1, 5},
      {"insert in the middle", "ACD", 28, true, kHome + kRight + "B\r", "ABCD", 1, 3},
      {"Right stops one cell after the text", "AB", 5, true,
       kHome + kRight + kRight + kRight + kRight + "Z\r", "ABZ", 1, 4},
      {"Right never passes the last cell", "ABCDE", 5, false,
       kHome + kRight + kRight + kRight + kRight + kRight + kRight + "Z\r", "ABCDZ", 1, 5},
      {"End on a shorter text goes one past its end", "AB", 5, true, kHome + kEnd + "\r", "AB", 1,
       3},
      {"Backspace at the first position does nothing", "AB", 28, true, kHome + "\b\r", "AB", 1, 1},
      {"Backspace removes the character before the cursor", "ABC", 28, true, kEnd + kLeft + "\b\r",
       "AC", 1, 2},
      {"Del after the end does nothing", "AB", 28, true, kEnd + kDel + "\r", "AB", 1, 3},
      {"Del removes the character under the cursor", "ABC", 28, true, kHome + kDel + "\r", "BC", 1,
       1},
      {"Left stops at the first cell", "AB", 28, true, kHome + kLeft + "X\r", "XAB", 1, 2},
      {"rejected first keys keep the offered text", "AB", 28, true,
       "~\x7f\x80\xe9\xff\t" + kF1 + "\r", "AB", 1, 3},
      {"a rejected first key ends the first-key rule", "AB", 28, true, "~X\r", "ABX", 1, 4},
      {"Backspace as first key edits the offered text", "OUTFILE", 28, true, "\bX\r", "OUTFILX", 1,
       8},
      {"rejected keys never enter", "AB", 28, true, kEnd + "~\x7f\x80\xe9\xff\t}\r", "AB}", 1, 4},
      {"space and } are accepted", "AB", 28, true, " }\r", " }", 1, 3},
      {"extended keys with codes 13 and 27 do not end", "AB", 28, true,
       kAltBracket + kAltEqualsLow + "C\r", "ABC", 1, 4},
  };
  return cases;
}

TEST(EditLine, KeyRules) {
  for (const EditCase& c : EditCases()) {
    SCOPED_TRACE(c.name);
    // A new bench for each row, because InsertMode outlives a call and would leak into the next
    // case.
    EditorBench bench;
    bench.globals.InsertMode = c.insert_mode;
    EXPECT_EQ(bench.Edit(c.initial, c.max_length, c.keys), c.text);
    EXPECT_EQ(bench.outcome, c.outcome);
    EXPECT_EQ(bench.CursorPos(), c.cursor_pos);
    EXPECT_EQ(bench.machine.cursor_row, kRow);
  }
}

// Splits a key script into keys: a plain byte, or 0 and a scan code.
std::vector<std::string> SplitKeys(const std::string& keys) {
  std::vector<std::string> split;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // A zero byte takes the byte after it as its scan code; a zero at the very end stands alone.
    // For "\0K\r" the widths are 2 and 1, giving two keys.
    const std::size_t width = keys[i] == '\0' && i + 1 < keys.size() ? 2 : 1;
    split.push_back(keys.substr(i, width));
    // The loop adds the last step itself, so only the extra byte of an extended key is skipped
    // here.
    i += width - 1;
  }
  return split;
}

// After every key of every script, the cursor waits on a cell of the field no further right
// than one past the text. Enter changes nothing, so a prefix closed by Enter shows the cell
// on which the next key would have been awaited.
TEST(EditLine, CursorStaysOnTheFieldAfterEveryKey) {
  for (const EditCase& c : EditCases()) {
    std::string prefix;
    for (const std::string& key : SplitKeys(c.keys)) {
      // Compares whole keys, so the two-byte extended keys with scan codes 13 and 27 do not stop
      // the walk.
      if (key == "\r" || key == "\x1b") break;
      prefix += key;
      SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(prefix.size()) + " bytes");
      // Each prefix is replayed from the initial text on a new machine, so no state carries over
      // from the shorter prefix before it.
      EditorBench bench;
      bench.globals.InsertMode = c.insert_mode;
      const std::string text = bench.Edit(c.initial, c.max_length, prefix + "\r");
      EXPECT_GE(bench.CursorPos(), 1);
      // A full field has no cell after its text: "ABCDE" in 5 cells allows position 5, not 6.
      EXPECT_LE(bench.CursorPos(), std::min<int>(static_cast<int>(text.size()) + 1, c.max_length));
      EXPECT_LE(static_cast<int>(text.size()), std::max<int>(c.max_length, c.initial.size()));
    }
  }
}

TEST(EditLine, FieldIsABandOfCellsWithTheCursorShown) {
  EditorBench bench;
  // A background unlike the field in both character and attribute shows exactly which cells the
  // editor painted.
  bench.machine.Fill('#', 0x07);
  bench.machine.Type("7");  // no Enter: the run stops while the editor awaits the next key
  EXPECT_THROW(console::EditLine(bench.state, 24, kRow, "66", 5, bench.outcome), ScriptEnd);
  // Seven cells from column 23 take in one neighbour on each side of the field's columns 24 to 28.
  // The 7 has replaced the offered "66", and the rest of the band is blank.
  EXPECT_EQ(bench.machine.Text(23, kRow, 7), "#7    #");
  for (int column = 24; column <= 28; ++column) EXPECT_EQ(bench.machine.AttrAt(column, kRow), 0x1F);
  EXPECT_EQ(bench.machine.AttrAt(29, kRow), 0x07);
  EXPECT_TRUE(bench.machine.CursorVisible());
  EXPECT_EQ(bench.machine.cursor_column, 25);
  EXPECT_EQ(bench.machine.cursor_row, kRow);
  // The exception left the editor in the middle of its work, so the field's attribute is still
  // current.
  EXPECT_EQ(bench.con.CurrentAttr, 0x1F);
}

TEST(EditLine, OfferedTextShowsPaddedBeforeAnyKey) {
  EditorBench bench;
  bench.machine.Fill('#', 0x07);
  bench.machine.Type("\r");
  console::EditLine(bench.state, 24, kRow, "66", 5, bench.outcome);
  EXPECT_EQ(bench.machine.Text(24, kRow, 6), "66   #");
  EXPECT_EQ(bench.machine.AttrAt(28, kRow), 0x1F);
}

TEST(EditLine, CursorHiddenAndNormalAttributeAfterwards) {
  // Enter and Esc must both leave the screen state clean.
  for (const char* last_key : {"\r", "\x1b"}) {
    EditorBench bench;
    bench.Edit("abc", 28, last_key);
    EXPECT_FALSE(bench.machine.CursorVisible());
    EXPECT_EQ(bench.con.CurrentAttr, 0x70);
  }
}

TEST(EditLine, InsertModeIsKeptBetweenCalls) {
  EditorBench bench;
  EXPECT_EQ(bench.Edit("abc", 28, kIns + "\r"), "abc");
  EXPECT_FALSE(bench.globals.InsertMode);
  // Home comes first so that X is not the first key, which would replace the whole text. With
  // insert mode off, X then overwrites the O.
  EXPECT_EQ(bench.Edit("OUTFILE", 28, kHome + "X\r"), "XUTFILE");
  // The second Ins switches the kept mode back on, so the same X now pushes the O to the right.
  EXPECT_EQ(bench.Edit("OUTFILE", 28, kIns + kHome + "X\r"), "XOUTFILE");
  EXPECT_TRUE(bench.globals.InsertMode);
}

}  // namespace
