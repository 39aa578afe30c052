// Find and help in a real terminal: a copy of the program with a small document in its block,
// driven by the bytes a terminal sends, read back cell by cell.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/document_copy.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

SessionOptions CopyOptions(const DocumentCopy& copy) {
  SessionOptions options;
  options.program = copy.program();
  return options;
}

// Long enough that a Down key reaching the key loop would move the page.
std::string Document() {
  std::string text = "#Find and help\rfirst line\rsecond line with a Cat in it\r";
  for (int line = 3; line <= 60; ++line) text += "Line " + std::to_string(line) + '\r';
  return text;
}

bool IsHighlight(const ScreenCell& cell) { return cell.foreground == 10 && cell.background == 1; }

TEST(FindHelpE2e, FindPaintsTheMatchedCellsLightGreenOnBlue) {
  const DocumentCopy copy(Document());
  ASSERT_TRUE(copy.ok());
  PtySession session(CopyOptions(copy));
  ASSERT_TRUE(session.WaitForText("Esc: quit"));
  session.Send("F");
  ASSERT_TRUE(session.WaitForText("Find: "));
  session.Send("cat");
  session.Send("\r");
  // "second line with a " is 19 columns: the C stands in column 20 of row 3.
  // The frame may arrive in pieces: wait for the highlight, the bottom row and the cursor.
  ASSERT_TRUE(session.WaitUntil([&] {
    return IsHighlight(session.Cell(20, 3)) && IsHighlight(session.Cell(22, 3)) &&
           !session.ScreenContains("Find: ") && !session.CursorVisible();
  }));
  EXPECT_TRUE(IsHighlight(session.Cell(21, 3)));
  EXPECT_EQ(session.Cell(20, 3).glyph, U'C');
  EXPECT_EQ(session.Cell(22, 3).glyph, U't');
  for (int column : {19, 23}) {
    EXPECT_EQ(session.Cell(column, 3).foreground, 0);
    EXPECT_EQ(session.Cell(column, 3).background, 7);
  }
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

// The editor's keys as the terminal sends them: Backspace as DEL (127), Left as its escape
// sequence. "cx", Backspace, "t", Left, "a" leaves "cat", which a search finds.
TEST(FindHelpE2e, EditorKeysAsATerminalSendsThem) {
  const DocumentCopy copy(Document());
  ASSERT_TRUE(copy.ok());
  PtySession session(CopyOptions(copy));
  ASSERT_TRUE(session.WaitForText("Esc: quit"));
  session.Send("F");
  ASSERT_TRUE(session.WaitForText("Find: "));
  session.Send("cx");
  session.Send("\x7f");
  session.Send("t");
  session.Send("\x1b[D");
  session.Send("a");
  ASSERT_TRUE(session.WaitUntil([&] { return session.ScreenContains("Find: cat "); }));
  EXPECT_TRUE(session.CursorVisible());
  session.Send("\r");
  ASSERT_TRUE(session.WaitUntil(
      [&] { return IsHighlight(session.Cell(20, 3)) && !session.ScreenContains("Find: "); }));
  EXPECT_EQ(session.Cell(22, 3).glyph, U't');
  EXPECT_FALSE(session.CursorVisible());
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(FindHelpE2e, HelpOpensWithF1AndAnArrowKeyClosesIt) {
  const DocumentCopy copy(Document());
  ASSERT_TRUE(copy.ok());
  PtySession session(CopyOptions(copy));
  ASSERT_TRUE(session.WaitForText("Esc: quit   23 "));
  const std::string bottom_before = session.RowText(25);
  session.Send(kKeyF1);
  ASSERT_TRUE(session.WaitForText("- Press any key to exit help -"));
  EXPECT_TRUE(session.ScreenContains("- Help -"));
  EXPECT_EQ(session.Cell(14, 4).glyph, U'\u2593');  // the shade block of the shadow
  EXPECT_EQ(session.Cell(15, 3).background, 1);
  EXPECT_EQ(session.Cell(15, 3).foreground, 15);

  session.Send(kKeyDown);
  ASSERT_TRUE(session.WaitUntil([&] { return !session.ScreenContains("- Help -"); }));
  // The arrow closed the help and nothing more: the page has not moved a line.
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_EQ(session.RowText(2).substr(0, 10), "first line");
  EXPECT_EQ(session.RowText(3).substr(0, 11), "second line");
  EXPECT_EQ(session.RowText(25), bottom_before);
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
}  // namespace e2e
