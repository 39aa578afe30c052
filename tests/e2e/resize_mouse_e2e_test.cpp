// The built program following its terminal: resizes (a taller page, the too-small notice and
// back, the default colours outside the page, a size no screen can hold) and the mouse (the
// wheel, a click on a pick, the modes switched off on every way out and on suspend).
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/document_copy.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";

// A title, "Line 001" to "Line 120", on line 3 a pick 5 to line 100, on line 4 a pick 7 to
// line 50.
std::string Document() {
  std::string text = "pThe resize test document\r";
  for (int line = 1; line <= 120; ++line) {
    char row[32];
    std::snprintf(row, sizeof row,
                  line == 3   ? "Menu: 5\x0f"
                                "100 Far down\r"
                  : line == 4 ? "Also: 7\x0f"
                                "50\r"
                              : "Line %03d\r",
                  line);
    text += row;
  }
  return text;
}

struct Program {
  DocumentCopy copy{Document()};
  PtySession session;
  explicit Program(SessionOptions options = {}) : session(WithProgram(std::move(options), copy)) {
    EXPECT_TRUE(
        session.WaitUntil([&] { return session.AltScreen() && RowHas(session, 25, "Esc: quit"); }));
    EXPECT_TRUE(session.WaitUntilIdle());
  }
  static SessionOptions WithProgram(SessionOptions options, const DocumentCopy& copy) {
    options.program = copy.program();
    return options;
  }
};

// Every mouse mode asked for was switched off again after the last time it was switched on.
bool MouseModesOff(const std::string& raw) {
  for (std::string_view mode : {"1000", "1006", "1007"}) {
    const auto on = raw.rfind("\x1b[?" + std::string(mode) + "h");
    const auto off = raw.rfind("\x1b[?" + std::string(mode) + "l");
    if (on != std::string::npos && (off == std::string::npos || off < on)) return false;
  }
  return true;
}

TEST(ResizeE2e, GrownTheSameLineStaysOnRowTwoAndShrunkTheNoticeAndBack) {
  Program program;
  PtySession& session = program.session;
  session.Send(kKeyDown);
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 2, "Line 002"); }));

  session.Resize(40, 80);
  ASSERT_TRUE(session.WaitUntil([&] { return RowHas(session, 40, "Esc: quit"); }));
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_TRUE(RowStartsWith(session, 1, "The resize test"));
  EXPECT_TRUE(RowStartsWith(session, 2, "Line 002"));
  EXPECT_TRUE(RowStartsWith(session, 39, "Line 039"));
  EXPECT_TRUE(RowHas(session, 40, "  39 "));  // the counter
  EXPECT_EQ(session.Cell(1, 40).background, 1);

  session.Resize(20, 80);
  ASSERT_TRUE(session.WaitForText("Nolvex needs at least 80x24; this terminal is 80x20"));
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_TRUE(RowStartsWith(session, 1, "Nolvex needs at least 80x24; this terminal is 80x20"));
  for (int row = 2; row <= 20; ++row) EXPECT_EQ(session.RowText(row), std::string(80, ' ')) << row;
  session.Send(kKeyPgDn);  // only Esc and Ctrl-C act meanwhile
  ASSERT_TRUE(session.WaitUntilIdle());

  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitUntil([&] { return RowHas(session, 25, "Esc: quit"); }));
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_TRUE(RowStartsWith(session, 2, "Line 002"));
  EXPECT_TRUE(RowStartsWith(session, 24, "Line 024"));
  EXPECT_TRUE(RowHas(session, 25, "  24 "));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(ResizeE2e, CtrlCWhileTheNoticeIsShown) {
  Program program;
  PtySession& session = program.session;
  session.Resize(24, 60);
  ASSERT_TRUE(session.WaitForText("this terminal is 60x24"));
  session.Send(kKeyCtrlC);
  EXPECT_EQ(session.WaitForExit(), 255);
  EXPECT_FALSE(session.AltScreen());
  EXPECT_TRUE(MouseModesOff(session.RawOutput()));
}

TEST(ResizeE2e, CellsOutsideThePageKeepTheTerminalsDefaultColours) {
  Program program;
  PtySession& session = program.session;
  session.Resize(30, 120);
  ASSERT_TRUE(session.WaitUntil([&] { return RowHas(session, 30, "Esc: quit"); }));
  ASSERT_TRUE(session.WaitUntilIdle());
  for (int row : {1, 2, 30}) {
    EXPECT_EQ(session.Cell(81, row).background, -1) << row;
    EXPECT_EQ(session.Cell(120, row).foreground, -1) << row;
  }
  EXPECT_EQ(session.Cell(80, 2).background, 7);  // the page's own colours end at column 80
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

// A resize while the page waits for a key reaches the terminal as one frame in the new
// layout: the status line is sent once, on its new row, not first repainted on its old one.
TEST(ResizeE2e, AResizeIsOneFrameInTheNewLayout) {
  Program program;
  PtySession& session = program.session;
  for (const auto& [rows, columns] : {std::pair{40, 80}, std::pair{30, 100}, std::pair{50, 90}}) {
    const int status_row = rows;  // a name a lambda can take: no structured binding
    const std::size_t before = session.RawOutput().size();
    session.Resize(rows, columns);
    ASSERT_TRUE(session.WaitUntil([&] { return RowHas(session, status_row, "Esc: quit"); }))
        << rows;
    ASSERT_TRUE(session.WaitUntilIdle());
    const std::string sent = session.RawOutput().substr(before);
    std::size_t status_lines = 0;
    for (auto at = sent.find("Esc: quit"); at != std::string::npos;
         at = sent.find("Esc: quit", at + 1))
      ++status_lines;
    EXPECT_EQ(status_lines, 1u) << rows << " rows";
  }
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

// On a terminal narrower than the notice its words go on the rows below, so the size it names
// is never cut off; a terminal of one row shows what fits.
TEST(ResizeE2e, NoticeOnANarrowTerminalWrapsItsWords) {
  Program program;
  PtySession& session = program.session;
  const struct {
    int rows, columns;
    std::vector<std::string> lines;
  } cases[] = {
      {30, 40, {"Nolvex needs at least 80x24; this", "terminal is 40x30"}},
      {10, 50, {"Nolvex needs at least 80x24; this terminal is", "50x10"}},
      {3, 12, {"Nolvex needs", "at least", "80x24; this"}},
      {1, 1, {"N"}},
  };
  for (const auto& c : cases) {
    session.Resize(c.rows, c.columns);
    ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 1, c.lines[0]); }))
        << c.columns;
    ASSERT_TRUE(session.WaitUntilIdle());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      std::string row = session.RowText(static_cast<int>(i) + 1);
      row.erase(row.find_last_not_of(' ') + 1);
      EXPECT_EQ(row, c.lines[i]) << c.columns << "x" << c.rows;
    }
  }
  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitUntil([&] { return RowHas(session, 25, "Esc: quit"); }));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

// The full screen keeps no screen of 65535 x 65535 cells: the program keeps drawing in the last
// size it could take, and follows the terminal again once its size is usable.
TEST(ResizeE2e, SizeNoScreenCanHoldIsNeverACrash) {
  Program program;
  PtySession& session = program.session;
  session.ResizePtyOnly(65535, 65535);
  ASSERT_TRUE(session.WaitUntilIdle());
  session.Send(kKeyDown);
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 2, "Line 002"); }));
  session.Resize(30, 80);
  ASSERT_TRUE(session.WaitUntil([&] { return RowHas(session, 30, "Esc: quit"); }));
  EXPECT_TRUE(RowStartsWith(session, 29, "Line 029"));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

// A resize and a key that reach the program together: the key acts on the new layout, the
// one the reader sees when pressing it. The program is held stopped while both arrive.
TEST(ResizeE2e, AKeyThatComesWithAResizeActsOnTheNewLayout) {
  Program program;
  PtySession& session = program.session;
  ASSERT_EQ(::kill(session.Pid(), SIGSTOP), 0);
  session.Resize(40, 80);
  session.Send(kKeyEnd);
  ASSERT_TRUE(session.WaitUntil([&] { return session.UntakenInput() == ssize(kKeyEnd); }));
  ASSERT_EQ(::kill(session.Pid(), SIGCONT), 0);
  ASSERT_TRUE(session.WaitUntil([&] { return RowHas(session, 40, " 120 "); }));
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_TRUE(RowStartsWith(session, 2, "Line 083"));  // End on 38 text rows, not on 23 (Line 098)
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

// The largest screens the program takes (two million cells, nearly all of them blank) are
// drawn as any other: keys still act there, and the page comes back.
TEST(ResizeE2e, HugeScreensStillAnswerKeys) {
  Program program;
  PtySession& session = program.session;
  for (auto [rows, columns] : {std::pair{10000, 200}, std::pair{32767, 64}}) {
    const std::size_t before = session.RawOutput().size();
    session.ResizePtyOnly(rows, columns);
    // The frame for the new size, however long it takes to draw, then the key.
    ASSERT_TRUE(session.WaitUntil([&] { return session.RawOutput().size() > before; }));
    ASSERT_TRUE(session.WaitUntilIdle()) << rows;
    session.Send("5");  // the pick to line 100 on the page of 10000 rows; the notice ignores it
    ASSERT_TRUE(session.WaitUntilIdle()) << rows;
  }
  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitUntil([&] { return RowHas(session, 25, "Esc: quit"); }));
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_TRUE(RowStartsWith(session, 2, "Line 100"));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(MouseE2e, WheelAndAClickOnAPick) {
  Program program;
  PtySession& session = program.session;
  EXPECT_TRUE(session.MouseReported());
  EXPECT_NE(session.RawOutput().find(kMouseOn), std::string::npos);

  session.Send(SgrMouse(65, 40, 12));  // wheel down: three lines
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 3, "Line 005"); }));
  session.Send(SgrMouse(64, 40, 12));
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 2, "Line 001"); }));

  // Split across two writes, as a slow line may deliver it: the pick 5 on row 4, column 7.
  // Had the first part been dropped, the "7" that begins the second would follow pick 7.
  const std::string click = SgrMouse(0, 7, 4);
  session.Send(click.substr(0, 5));
  ASSERT_TRUE(session.WaitUntilRead());
  session.Drain(150);  // the gap between the parts: longer than a lone Esc waits
  session.Send(click.substr(5) + SgrMouse(0, 7, 4, true));
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 2, "Line 100"); }));
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_TRUE(RowHas(session, 25, " 122 "));  // nothing of the report was taken as a key

  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_FALSE(session.MouseReported());
  EXPECT_TRUE(MouseModesOff(session.RawOutput()));
  EXPECT_FALSE(session.AltScreen());
}

TEST(MouseE2e, OffWhileSuspendedAndBackAtResume) {
  SessionOptions options;
  options.job_control = true;
  Program program(options);
  PtySession& session = program.session;
  session.Send(kKeyCtrlZ);
  ASSERT_TRUE(session.WaitForStop());
  EXPECT_FALSE(session.MouseReported());
  EXPECT_TRUE(MouseModesOff(session.RawOutput()));
  session.Signal(SIGCONT);
  ASSERT_TRUE(session.WaitUntil([&] { return session.AltScreen() && session.MouseReported(); }));
  session.Send(SgrMouse(65, 40, 12));
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 3, "Line 005"); }));
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  EXPECT_TRUE(MouseModesOff(session.RawOutput()));
}

TEST(MouseE2e, NolvexMouseZeroAsksForAlternateScrollInstead) {
  SessionOptions options;
  options.env = {"NOLVEX_MOUSE=0"};
  Program program(options);
  PtySession& session = program.session;
  EXPECT_FALSE(session.MouseReported());
  EXPECT_EQ(session.RawOutput().find("\x1b[?1000h"), std::string::npos);
  EXPECT_NE(session.RawOutput().find("\x1b[?1007h"), std::string::npos);
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(MouseModesOff(session.RawOutput()));
}

TEST(MouseE2e, CrashPathSwitchesTheMouseOff) {
  Program program;
  PtySession& session = program.session;
  session.Signal(SIGSEGV);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGSEGV);
  EXPECT_TRUE(MouseModesOff(session.RawOutput()));
  EXPECT_FALSE(session.AltScreen());
}

}  // namespace
}  // namespace e2e
