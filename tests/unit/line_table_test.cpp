// Indexing the document: title kinds, line starts, the sentinel, pick markers near the top,
// and damaged images indexed without going out of bounds.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"
#include "tests/support/viewer_bench.h"
#include "viewer/line_table.h"

namespace {

using testing_support::MakeImage;
using testing_support::MakeImageWithLength;

using Indexed = testing_support::ViewerBench<>;

TEST(LineTable, ImageWithPrinterTitle) {
  std::string text = "p" + std::string(64, 'T') + "\r";  // title's CR at position 66
  for (int i = 0; i < 40; ++i) text += "line\r";
  Indexed doc(MakeImage(text));
  const auto& s = doc.state;
  // Positions count from 1: the kind letter, 64 title bytes and the CR fill 1 to 66, so the text
  // starts at 67.
  EXPECT_EQ(s.FirstTextPos, 67);
  EXPECT_EQ(s.LineCount, 40);
  EXPECT_EQ(s.TextEnd, text.size());
  EXPECT_EQ(s.LineTable[1], 67);
  EXPECT_EQ(s.LineTable[2], 72);
  EXPECT_EQ(s.LineTable[41], text.size() + 1);  // DocLength
  // The table holds one closing entry past the 40 lines, and the sentinel follows it.
  EXPECT_EQ(s.LineTable[42], viewer::kLineTableSentinel);
  EXPECT_TRUE(doc.globals.PrinterAllowed);
  EXPECT_FALSE(doc.globals.FileAllowed);
  EXPECT_EQ(s.DrawPos, 67);
}

TEST(LineTable, TitleKinds) {
  // Only lowercase p and f, or #, open a title; other first bytes leave the text starting at 1.
  // "#T" and its CR take three bytes, so text starts at 4, and an empty title "f" with its CR
  // gives 3.
  struct Case {
    std::string text;
    uint16_t first_text_pos;
    bool printer, file;
  } cases[] = {
      {"#T\rx\r", 4, false, false}, {"pT\rx\r", 4, true, false},  {"fT\rx\r", 4, false, true},
      {"PT\rx\r", 1, false, false}, {"FT\rx\r", 1, false, false}, {" T\rx\r", 1, false, false},
      {"f\rx\r", 3, false, true},
  };
  for (const Case& c : cases) {
    Indexed doc(MakeImage(c.text));
    EXPECT_EQ(doc.state.FirstTextPos, c.first_text_pos) << c.text;
    EXPECT_EQ(doc.globals.PrinterAllowed, c.printer) << c.text;
    EXPECT_EQ(doc.globals.FileAllowed, c.file) << c.text;
  }
}

TEST(LineTable, LineCounts) {
  // A title alone has no lines, yet an empty text counts as one. A CR with nothing before it still
  // makes a line, so "a\r\rb\r" has three.
  struct Case {
    std::string text;
    uint16_t lines;
  } cases[] = {
      {"#Title only\r", 0}, {"", 1}, {"a\r\rb\r", 3}, {"\ra\r", 2}, {"one\r", 1},
  };
  for (const Case& c : cases) {
    Indexed doc(MakeImage(c.text));
    EXPECT_EQ(doc.state.LineCount, c.lines) << "text of " << c.text.size() << " bytes";
  }
}

TEST(LineTable, PickMarkersOnlyFirstNineInFirst99Lines) {
  std::string text;
  for (int line = 1; line <= 120; ++line) {
    // The literals are split after \x0F because a following digit would be read as part of the hex
    // escape.
    text += (line <= 5 || line == 100) ? "x\x0F"
                                         "7\r"
                                       : (line <= 8 ? "ab\x0F\x0F"
                                                      "1\r"
                                                    : "y\r");
  }
  Indexed doc(MakeImage(text));
  EXPECT_EQ(doc.globals.PickCount, 9);
  EXPECT_EQ(doc.state.PickTable[1], 2);
  // Lines 1..5 hold one marker each (4 bytes a line), lines 6..8 two each (6 bytes a line).
  EXPECT_EQ(doc.state.PickTable[5], 18);
  EXPECT_EQ(doc.state.PickTable[6], 23);
  EXPECT_EQ(doc.state.PickTable[9], 30);

  std::string late(99, '\r');
  late +=
      "\x0F"
      "5\r";
  Indexed far(MakeImage(late));
  EXPECT_EQ(far.globals.PickCount, 0);
}

TEST(LineTable, DamagedImagesStayInBounds) {
  // A length of 0 is indexed like an empty text, with one empty line, although bytes follow.
  Indexed empty_length(MakeImageWithLength("abc\r", 0));
  EXPECT_EQ(empty_length.state.TextEnd, 0);
  EXPECT_EQ(empty_length.state.LineCount, 1);

  // The claimed 60000 goes far past the four real bytes; the end is held at 29999.
  Indexed too_long(MakeImageWithLength("abc\r", 60000));
  EXPECT_EQ(too_long.state.TextEnd, 29999);

  Indexed title_without_cr(MakeImage("pNo end of title"));
  EXPECT_EQ(title_without_cr.state.FirstTextPos, title_without_cr.state.TextEnd + 1);
  EXPECT_EQ(title_without_cr.state.LineCount, 1);  // one empty line

  // The last line keeps its last byte when the text has no final CR.
  Indexed no_final_cr(MakeImage("one\rtwo"));
  EXPECT_EQ(no_final_cr.state.LineCount, 2);
  EXPECT_EQ(no_final_cr.state.TextEnd, 7);
  EXPECT_EQ(no_final_cr.state.LineTable[3], 8);
}

TEST(LineTable, MoreLinesThanTheTableHoldsAreCut) {
  // Lines of one byte make positions and line numbers equal, so the cut text must end at 6998,
  // with the closing entry at 6999 and the sentinel right after it.
  const std::string text(7500, '\r');
  Indexed doc(MakeImage(text));
  EXPECT_EQ(doc.state.LineCount, 6998);
  EXPECT_EQ(doc.state.TextEnd, 6998);
  EXPECT_EQ(doc.state.LineTable[6999], 6999);
  EXPECT_EQ(doc.state.LineTable[7000], viewer::kLineTableSentinel);
}

TEST(LineTable, LineAfterPosition) {
  Indexed doc(MakeImage("ab\rcd\ref\r"));
  EXPECT_EQ(viewer::LineAfterPosition(doc.state, 1), 2);
  EXPECT_EQ(viewer::LineAfterPosition(doc.state, 4), 3);  // first byte of line 2
  EXPECT_EQ(viewer::LineAfterPosition(doc.state, 8), 4);  // last line: LineCount + 1
}

}  // namespace
