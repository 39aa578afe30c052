// Colour schemes and menu picks in a real terminal: the scheme's colours on the screen, the
// answer to a bad scheme number on a terminal left as it was, Alt-digits and digit keys as
// the terminal sends them, and the bell ahead of "Invalid line number".
#include <gtest/gtest.h>

#include "tests/e2e/document_copy.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

// A main menu of three picks and a bad one, then numbered lines.
std::string MenuDocument() {
  std::string text = "pPicks\r";
  text += "Main menu\r";
  text +=
      "First \x03"
      "1\x04\x0f"
      "30\r";
  text +=
      "Second 2\x0f"
      "50\r";
  text +=
      "Third 3\x0f"
      "70\r";
  text +=
      "Broken 5\x0f"
      "0\r";
  text +=
      "Plain \x03"
      "Bold\x04 text\r";
  for (int line = 7; line <= 130; ++line) text += "Line " + std::to_string(line) + '\r';
  return text;
}

SessionOptions Viewer(const DocumentCopy& copy, std::vector<std::string> args = {}) {
  SessionOptions options;
  options.program = copy.program();
  options.args = std::move(args);
  return options;
}

TEST(ColourSchemeE2e, SchemeColoursReachTheTerminal) {
  DocumentCopy copy(MenuDocument());
  ASSERT_TRUE(copy.ok());
  struct Case {
    std::string param;
    int normal_fg, normal_bg, highlight_fg, status_fg, status_bg;
  } cases[] = {
      {"16", 14, 5, 15, 0, 4},  // yellow and white on magenta; black on red
      {"$F", 15, 9, 14, 0, 7},  // bright background: white on light blue
      {"7", 14, 0, 15, 15, 1},
  };
  for (const Case& c : cases) {
    PtySession session(Viewer(copy, {c.param}));
    ASSERT_TRUE(session.WaitForText("Esc: quit")) << c.param;
    const ScreenCell plain = session.Cell(1, 7);  // "Plain" on the sixth text row
    const ScreenCell bold = session.Cell(7, 7);
    const ScreenCell title = session.Cell(1, 1);
    EXPECT_EQ(plain.foreground, c.normal_fg) << c.param;
    EXPECT_EQ(plain.background, c.normal_bg) << c.param;
    EXPECT_EQ(bold.foreground, c.highlight_fg) << c.param;
    EXPECT_EQ(bold.background, c.normal_bg) << c.param;
    EXPECT_EQ(title.foreground, c.status_fg) << c.param;
    EXPECT_EQ(title.background, c.status_bg) << c.param;
    EXPECT_EQ(session.Cell(40, 25).background, c.status_bg) << c.param;
    session.Send(kKeyEsc);
    EXPECT_EQ(session.WaitForExit(), 0) << c.param;
  }
}

TEST(ColourSchemeE2e, BadNumberIsAnsweredOnATerminalLeftAsItWas) {
  DocumentCopy copy(MenuDocument());
  ASSERT_TRUE(copy.ok());
  for (std::string param : {"19", "-1", "5x", ""}) {
    PtySession session(Viewer(copy, {param}));
    EXPECT_EQ(session.WaitForExit(), 0) << param;
    // Plain lines in the shell's own screen: no full-screen mode, no colours, no title.
    EXPECT_EQ(session.RawOutput(), "\r\nValid colours 0..18\r\n") << param;
    EXPECT_EQ(session.RowText(2).substr(0, 19), "Valid colours 0..18") << param;
    EXPECT_FALSE(session.AltScreen()) << param;
    EXPECT_TRUE(session.CursorVisible()) << param;
    EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow())) << param;
  }
}

TEST(MenuPicksE2e, AltDigitsAndDigitKeysJump) {
  DocumentCopy copy(MenuDocument());
  ASSERT_TRUE(copy.ok());
  PtySession session(Viewer(copy));
  ASSERT_TRUE(session.WaitForText("Main menu"));

  session.Send(
      "\x1b"
      "3");  // Alt-3 as terminals send it
  ASSERT_TRUE(session.WaitUntil([&] { return session.RowText(2).rfind("Line 70", 0) == 0; }));

  session.Send(
      "\x1b"
      "0");  // Alt-0: back to the main menu's page
  ASSERT_TRUE(session.WaitUntil([&] { return session.RowText(2).rfind("Main menu", 0) == 0; }));

  session.Send("2");
  ASSERT_TRUE(session.WaitUntil([&] { return session.RowText(2).rfind("Line 50", 0) == 0; }));

  session.Send(
      "\x1b"
      "1");
  ASSERT_TRUE(session.WaitUntil([&] { return session.RowText(2).rfind("Line 30", 0) == 0; }));
  EXPECT_EQ(session.Bells(), 0);

  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

// Back as terminals send it: Backspace as DEL or BS, Alt-Left as xterm's modified key and as
// rxvt's Esc before the arrow.
TEST(MenuPicksE2e, BackspaceAndAltLeftUndoTheJumps) {
  DocumentCopy copy(MenuDocument());
  ASSERT_TRUE(copy.ok());
  PtySession session(Viewer(copy));
  ASSERT_TRUE(session.WaitForText("Main menu"));
  const auto top_row_is = [&](std::string_view text) {
    return session.WaitUntil([&] { return RowStartsWith(session, 2, text); });
  };
  session.Send("2");  // main menu -> 50
  ASSERT_TRUE(top_row_is("Line 50"));
  session.Send(kKeyDown);  // a move, no jump: 51
  session.Send(
      "\x1b"
      "3");  // 51 -> 70
  ASSERT_TRUE(top_row_is("Line 70"));
  session.Send(
      "\x1b"
      "1");  // 70 -> 30
  ASSERT_TRUE(top_row_is("Line 30"));

  session.Send("\x7f");
  ASSERT_TRUE(top_row_is("Line 70"));
  session.Send("\x1b[1;3D");
  ASSERT_TRUE(top_row_is("Line 51"));
  session.Send("\x1b\x1b[D");
  ASSERT_TRUE(top_row_is("Main menu"));
  session.Send("\b");  // nothing left to go back to; the program goes on
  session.Send(kKeyDown);
  ASSERT_TRUE(top_row_is("First"));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(MenuPicksE2e, BellReachesTheTerminalBeforeTheMessage) {
  DocumentCopy copy(MenuDocument());
  ASSERT_TRUE(copy.ok());
  PtySession session(Viewer(copy));
  ASSERT_TRUE(session.WaitForText("Main menu"));
  ASSERT_TRUE(session.WaitUntilIdle());
  const std::size_t before = session.RawOutput().size();

  session.Send("5");
  ASSERT_TRUE(session.WaitForText("Invalid line number"));
  const std::string after = session.RawOutput().substr(before);
  const std::size_t bell = after.find('\a');
  ASSERT_NE(bell, std::string::npos);
  EXPECT_LT(bell, after.find("Invalid line number"));
  EXPECT_EQ(session.Bells(), 1);
  EXPECT_TRUE(session.RowText(2).rfind("Main menu", 0) == 0);  // the page stays

  // After its two seconds the status line comes back.
  ASSERT_TRUE(session.WaitUntil([&] { return !session.ScreenContains("Invalid line number"); }));
  EXPECT_TRUE(session.ScreenContains("Esc: quit"));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
}  // namespace e2e
