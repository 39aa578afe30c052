// Find and repeat on the test machine: which texts are found, where the page lands, which
// cells the highlight paints, and what R does after the last match, after Esc and at start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/viewer_bench.h"
#include "viewer/find.h"
#include "viewer/line_table.h"
#include "viewer/page_renderer.h"

namespace {

using testing_support::Lines;
using testing_support::MakeImage;
using testing_support::NumberedLines;
using testing_support::RunProgram;
using testing_support::TestMachine;
using testing_support::VideoBios;

constexpr uint8_t kColourHighlight = 0x1A;
constexpr uint8_t kMonoHighlight = 0x70;
const std::string kNotFound = "    NOT FOUND  ";

int NotFoundMessages(const TestMachine& machine) {
  int count = 0;
  for (const auto& event : machine.events) {
    if (event.kind == "delay" && event.text.rfind(kNotFound, 0) == 0) ++count;
  }
  return count;
}

int Beeps(const TestMachine& machine) {
  int count = 0;
  for (const auto& event : machine.events) count += event.kind == "beep";
  return count;
}

// The columns of the row painted in the attribute.
std::vector<int> ColumnsIn(const TestMachine& machine, int row, uint8_t attribute) {
  std::vector<int> columns;
  for (int column = 1; column <= 80; ++column) {
    if (machine.AttrAt(column, row) == attribute) columns.push_back(column);
  }
  return columns;
}

// Rows 2..24 that hold a cell in the attribute.
std::vector<int> RowsWith(const TestMachine& machine, uint8_t attribute) {
  std::vector<int> rows;
  for (int row = 2; row <= 24; ++row) {
    if (!ColumnsIn(machine, row, attribute).empty()) rows.push_back(row);
  }
  return rows;
}

// Filler lines of dashes, then the last line.
std::vector<std::string> LinesThen(int filler, const std::string& last) {
  std::vector<std::string> lines(filler, "--");
  lines.push_back(last);
  return lines;
}

struct FindCase {
  const char* name;
  std::vector<std::string> lines;
  std::string typed;
  int row;                   // 0: not found
  std::vector<int> columns;  // the highlighted cells, left to right
  std::string characters;    // what those cells show
};

TEST(Find, WhatIsFoundAndWhichCellsAreHighlighted) {
  const std::vector<FindCase> cases = {
      {"AB is not found in AAB", {"AAB"}, "AB", 0, {}, ""},
      {"ABC is not found in ABABC", {"ABABC"}, "ABC", 0, {}, ""},
      {"a broken match goes on with the next byte", {"AAB AB"}, "AB", 2, {5, 6}, "AB"},
      {"case is ignored both ways", {"one", "xx aBc"}, "Abc", 3, {4, 5, 6}, "aBc"},
      {"an emphasis code inside the word",
       {"the ab\x03"
        "c end"},
       "abc",
       2,
       {5, 6, 7},
       "abc"},
      {"a word at the very start of line 1", {"word one"}, "WORD", 2, {1, 2, 3, 4}, "word"},
      {"hidden target digits are never found",
       {"See \x0f"
        "12 here"},
       "12",
       0,
       {},
       ""},
      {"a visible digit before a hidden target",
       {"Go 1\x0f"
        "12 now"},
       "12",
       0,
       {},
       ""},
      {"adjacent hidden targets stay hidden",
       {"x\x0f"
        "3\x0f"
        "45 y"},
       "45",
       0,
       {},
       ""},
      {"a target at the text's end stays hidden",
       {"ab\x0f"
        "12"},
       "12",
       0,
       {},
       ""},
      {"each tab moves the highlight eight columns",
       {"\t\tword"},
       "word",
       2,
       {17, 18, 19, 20},
       "word"},
      {"a match spanning a hidden target",
       {"xy ab\x0f"
        "77cd z"},
       "abcd",
       2,
       {4, 5, 6, 7},
       "abcd"},
      {"a target with an emphasis code before its digits",
       {"ab\x0f\x03"
        "12cd"},
       "abcd",
       2,
       {1, 2, 5, 6},
       "abcd"},
      {"a match never spans two lines", {"ab", "cd"}, "abcd", 0, {}, ""},
      {"a match in line 5 is drawn from line 1",
       {"a", "b", "c", "d", "the key"},
       "key",
       6,
       {5, 6, 7},
       "key"},
      // A match that ends on the first byte of a line belongs to that line.
      {"a single character at the start of a line", {"xx", "zed"}, "z", 3, {1}, "z"},
      {"a single character at the start of line 11", LinesThen(10, "zed"), "z", 12, {1}, "z"},
      {"a single character at the start of line 12", LinesThen(11, "zed"), "z", 12, {1}, "z"},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine machine;
    machine.Type("F" + c.typed + "\r");
    RunProgram(machine, MakeImage("#Title\r" + Lines(c.lines)));
    EXPECT_EQ(NotFoundMessages(machine), c.row == 0 ? 1 : 0);
    EXPECT_EQ(Beeps(machine), 0);
    if (c.row == 0) {
      EXPECT_TRUE(RowsWith(machine, kColourHighlight).empty());
      continue;
    }
    EXPECT_EQ(RowsWith(machine, kColourHighlight), std::vector<int>{c.row});
    EXPECT_EQ(ColumnsIn(machine, c.row, kColourHighlight), c.columns);
    std::string shown;
    for (int column : c.columns) shown += machine.Text(column, c.row, 1);
    EXPECT_EQ(shown, c.characters);
  }
}

TEST(Find, MatchFarDownStandsOnRow12) {
  TestMachine machine;
  machine.Type("Fline 40\r");
  RunProgram(machine, MakeImage(NumberedLines(100, "#Title")));
  EXPECT_EQ(machine.Text(1, 2, 8), "Line 30 ");
  EXPECT_EQ(machine.Text(1, 12, 8), "Line 40 ");
  EXPECT_EQ(ColumnsIn(machine, 12, kColourHighlight), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(machine.AttrAt(8, 12), 0x70);
  EXPECT_EQ(machine.Text(1, 1, 6), "Title ");
  EXPECT_EQ(machine.Text(76, 25, 4), "  52");
}

TEST(Find, PromptAndFieldOnTheBottomRow) {
  TestMachine machine;
  machine.Type("Fca");  // the run stops while the editor waits for the next key
  RunProgram(machine, MakeImage(NumberedLines(30), /*status=*/0x30));
  EXPECT_EQ(machine.Text(1, 25, 6), "Find: ");
  EXPECT_EQ(machine.AttrAt(1, 25), 0x1E);
  EXPECT_EQ(machine.Text(7, 25, 28), "ca" + std::string(26, ' '));
  const std::vector<int> field = ColumnsIn(machine, 25, 0x1F);
  ASSERT_EQ(field.size(), 28u);
  EXPECT_EQ(field.front(), 7);
  EXPECT_EQ(field.back(), 34);
  EXPECT_TRUE(machine.CursorVisible());
  EXPECT_EQ(machine.cursor_column, 9);
  EXPECT_EQ(machine.cursor_row, 25);
}

const std::string kCats = "#Title\r" + Lines({"cat one", "dog", "a cat two", "end"});

TEST(Find, RepeatFindsTheNextOccurrenceThenNothingMore) {
  TestMachine machine;
  machine.Type("Fcat\rR");
  RunProgram(machine, MakeImage(kCats));
  EXPECT_EQ(RowsWith(machine, kColourHighlight), std::vector<int>{4});
  EXPECT_EQ(ColumnsIn(machine, 4, kColourHighlight), (std::vector<int>{3, 4, 5}));
  EXPECT_FALSE(machine.CursorVisible());

  // After the last occurrence: no wrap-around; the page, its highlight and counter are kept.
  TestMachine again;
  again.Type("Fcat\rRRR");
  RunProgram(again, MakeImage(kCats));
  EXPECT_EQ(NotFoundMessages(again), 2);
  EXPECT_EQ(RowsWith(again, kColourHighlight), std::vector<int>{4});
  EXPECT_EQ(ColumnsIn(again, 4, kColourHighlight), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(again.RowText(25), machine.RowText(25));
}

TEST(Find, EnterOnTheOfferedTextSearchesAgainFromTheTop) {
  TestMachine machine;
  machine.Type("Fcat\rRF\r");
  RunProgram(machine, MakeImage(kCats));
  EXPECT_EQ(RowsWith(machine, kColourHighlight), std::vector<int>{2});
  EXPECT_EQ(ColumnsIn(machine, 2, kColourHighlight), (std::vector<int>{1, 2, 3}));
}

TEST(Find, RepeatDoesNothingAtStartOrAfterEsc) {
  {
    TestMachine machine;
    machine.Type("R");
    RunProgram(machine, MakeImage(kCats));
    EXPECT_EQ(NotFoundMessages(machine), 0);
    EXPECT_TRUE(RowsWith(machine, kColourHighlight).empty());
  }
  {
    TestMachine machine;
    machine.Type("Fcat\rFdog\x1bR");
    RunProgram(machine, MakeImage(kCats));
    EXPECT_EQ(NotFoundMessages(machine), 0);
    EXPECT_EQ(RowsWith(machine, kColourHighlight), std::vector<int>{2});  // still the first match
  }
}

TEST(Find, HighlightIsBlackOnLightGreyWithoutAColourScreen) {
  VideoBios black_and_white = VideoBios::VgaColour();
  black_and_white.mode = 2;
  for (const VideoBios& bios : {VideoBios::Monochrome(), black_and_white}) {
    SCOPED_TRACE(static_cast<int>(bios.mode));
    TestMachine machine(25, bios);
    machine.Type("Fdog\r");
    RunProgram(machine, MakeImage(kCats));
    EXPECT_EQ(ColumnsIn(machine, 3, kMonoHighlight), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(machine.AttrAt(4, 3), 0x07);
  }
}

TEST(Find, EmptyTextSearchesNothing) {
  TestMachine machine;
  machine.Type("F\rR");
  RunProgram(machine, MakeImage(kCats));
  EXPECT_EQ(NotFoundMessages(machine), 0);
  EXPECT_TRUE(RowsWith(machine, kColourHighlight).empty());
  EXPECT_EQ(machine.Text(1, 2, 7), "cat one");
}

// R acts on the outcome of the last line-input prompt of any kind, the print dialog's
// included: Esc there cancels it, Enter there lets it go on.
TEST(Find, RepeatFollowsThePrintDialogsPrompts) {
  const std::string document = "fTitle\r" + Lines({"cat one", "dog", "a cat two", "end"});
  {
    TestMachine machine;
    machine.Type("Fcat\rPFWN\x1bR");  // file, whole text, no style codes, Esc at the name
    RunProgram(machine, MakeImage(document));
    EXPECT_TRUE(machine.files.empty());
    EXPECT_EQ(NotFoundMessages(machine), 0);
    EXPECT_EQ(RowsWith(machine, kColourHighlight), std::vector<int>{2});
  }
  {
    // The export polls the keyboard as it writes, so R is typed once the whole file is out.
    TestMachine export_only;
    export_only.Type("PFWN\r");
    RunProgram(export_only, MakeImage(document));
    const std::size_t file_size = export_only.files["OUTFILE"].size();
    ASSERT_GT(file_size, 0u);

    TestMachine machine;
    machine.Type("Fcat\rFcat\x1bPFWN\r");  // Esc at F, then Enter at the file name
    machine.TypeAfterOutput(file_size, "R");
    RunProgram(machine, MakeImage(document));
    EXPECT_EQ(machine.files["OUTFILE"].size(), file_size);
    EXPECT_EQ(RowsWith(machine, kColourHighlight), std::vector<int>{4});
  }
}

// A repeat before any successful search, with a text left by a prompt, starts from the top.
TEST(Find, RepeatBeforeAnySuccessStartsFromTheTop) {
  testing_support::ViewerBench bench(kCats);
  viewer::RedrawPage(bench.state);
  bench.globals.FindText.Assign("cat");
  bench.globals.EditResult = 1;
  viewer::RunFind(bench.state, true);
  EXPECT_EQ(bench.state.ResumePos,
            7 + 3);  // the t of the first cat, after the title line's 7 bytes
  EXPECT_EQ(RowsWith(bench.machine, kColourHighlight), std::vector<int>{2});
}

}  // namespace
