// The built program in a pseudo-terminal: what the reader sees, the keys as a terminal sends
// them, and the terminal as the program leaves it on every way out.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "tests/e2e/document_copy.h"
#include "tests/e2e/document_patch.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

const std::string kNumberedTitle = "pThe numbered test document\r";

// Lines "Line 001" to "Line NNN", each ended by CR.
std::string NumberedLines(int count) {
  std::string text;
  for (int line = 1; line <= count; ++line) {
    char number[24];
    std::snprintf(number, sizeof number, "Line %03d\r", line);
    text += number;
  }
  return text;
}

SessionOptions Options(const std::string& program, int rows = 25) {
  SessionOptions options;
  options.program = program;
  options.rows = rows;
  return options;
}

// Waits for the first frame: the program is in full-screen mode and shows the text.
void WaitForScreen(PtySession& session, std::string_view text) {
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.AltScreen() && session.ScreenContains(text);
  })) << "screen never showed \""
      << text << "\"";
  ASSERT_TRUE(session.WaitUntilIdle());
}

void ExpectTerminalAsFound(const PtySession& session) {
  EXPECT_FALSE(session.AltScreen());
  EXPECT_TRUE(session.CursorVisible());
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
}

TEST(TerminalE2e, BuiltInDocumentFirstScreenInItsColours) {
  PtySession session(Options(NOLVEX_BINARY));
  WaitForScreen(session, "Esc: quit");
  // Title row and status line in the document's status colours, white on blue.
  for (int column : {1, 40, 80}) {
    EXPECT_EQ(session.Cell(column, 1).foreground, 15);
    EXPECT_EQ(session.Cell(column, 1).background, 1);
    EXPECT_EQ(session.Cell(column, 25).background, 1);
  }
  EXPECT_EQ(session.Cell(40, 12).background, 7);  // text rows: black on light grey
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(TerminalE2e, GlyphsAndAttributesOfARewrittenCopy) {
  DocumentCopy copy(
      "pBox \xC9\xCD\xBB caf\x82\r"
      "Plain \x03"
      "bold\x04 end\r"
      "\x01\x02\x18\x19\x7F\xB0\xDB\r");
  ASSERT_TRUE(copy.ok());
  PtySession session(Options(copy.program()));
  WaitForScreen(session, "Box");
  EXPECT_TRUE(RowStartsWith(session, 1, "Box ╔═╗ café"));
  EXPECT_TRUE(RowStartsWith(session, 2, "Plain bold end"));
  EXPECT_TRUE(RowStartsWith(session, 3, "☺☻↑↓⌂░█"));
  EXPECT_FALSE(session.ScreenContains("Nolvex"));  // the built-in document is gone
  const ScreenCell title = session.Cell(80, 1);
  EXPECT_EQ(title.foreground, 15);
  EXPECT_EQ(title.background, 1);
  const ScreenCell plain = session.Cell(1, 2);
  EXPECT_EQ(plain.foreground, 0);
  EXPECT_EQ(plain.background, 7);
  const ScreenCell bold = session.Cell(7, 2);  // the emphasised word: blue on light grey
  EXPECT_EQ(bold.foreground, 1);
  EXPECT_EQ(bold.background, 7);
  EXPECT_EQ(session.Cell(40, 20).background, 7);
  EXPECT_EQ(session.Cell(1, 25).background, 1);
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(TerminalE2e, BrightBackgroundWhileBlinkingIsOff) {
  DocumentCopy copy("pBright\rText on bright white\r");
  ASSERT_TRUE(copy.ok());
  ASSERT_TRUE(PatchColourDefaults(copy.program(), {0x1F, 0xF0, 0xF1}));
  PtySession session(Options(copy.program()));
  WaitForScreen(session, "Text on bright white");
  const ScreenCell cell = session.Cell(1, 2);
  EXPECT_EQ(cell.background, 15);
  EXPECT_EQ(cell.foreground, 0);
  EXPECT_FALSE(cell.blink);
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

// An eight-colour terminal has no bright backgrounds: the schemes that rely on them must
// still show every text, in the nearest colours that keep it readable.
TEST(TerminalE2e, EightColourTerminalKeepsBrightBackgroundTextVisible) {
  struct Case {
    const char* scheme;
    int title_fg, title_bg, text_fg, text_bg;
    bool text_bold;
  } cases[] = {
      {"1", 0, 7, 7, 0, false},  // black on dark grey: black on light grey
      {"15", 0, 7, 7, 1, true},  // white on light blue: bold light grey on blue
      {"10", 0, 1, 7, 1, true},  // status black on light blue: black on blue
  };
  DocumentCopy copy("pEight colours\rSome text\r");
  ASSERT_TRUE(copy.ok());
  for (const Case& c : cases) {
    SessionOptions options = Options(copy.program());
    options.term = "xterm";
    options.args = {c.scheme};
    PtySession session(options);
    WaitForScreen(session, "Some text");
    EXPECT_TRUE(RowStartsWith(session, 1, "Eight colours")) << c.scheme;
    EXPECT_TRUE(session.RowText(25).find("Esc: quit") != std::string::npos) << c.scheme;
    const ScreenCell title = session.Cell(1, 1);
    EXPECT_EQ(title.foreground, c.title_fg) << c.scheme;
    EXPECT_EQ(title.background, c.title_bg) << c.scheme;
    const ScreenCell text = session.Cell(1, 2);
    EXPECT_EQ(text.foreground, c.text_fg) << c.scheme;
    EXPECT_EQ(text.background, c.text_bg) << c.scheme;
    EXPECT_EQ(text.bold, c.text_bold) << c.scheme;
    session.Send(kKeyEsc);
    EXPECT_EQ(session.WaitForExit(), 0) << c.scheme;
  }
}

TEST(TerminalE2e, MonochromeWithNoColor) {
  DocumentCopy copy(
      "pMono title\rplain \x03"
      "bright\x04\r");
  ASSERT_TRUE(copy.ok());
  SessionOptions options = Options(copy.program());
  options.env = {"NO_COLOR=1"};
  PtySession session(options);
  WaitForScreen(session, "Mono title");
  const ScreenCell title = session.Cell(1, 1);  // StatusAttr 70h: reverse video
  EXPECT_TRUE(title.reverse);
  EXPECT_EQ(title.background, -1);
  const ScreenCell plain = session.Cell(1, 2);  // 07h
  EXPECT_FALSE(plain.reverse);
  EXPECT_FALSE(plain.bold);
  EXPECT_EQ(plain.foreground, -1);
  EXPECT_TRUE(session.Cell(7, 2).bold);  // HighlightAttr 0Eh
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(TerminalE2e, MovesAsATerminalSendsThem) {
  DocumentCopy copy(kNumberedTitle + NumberedLines(120));
  ASSERT_TRUE(copy.ok());
  PtySession session(Options(copy.program()));
  WaitForScreen(session, "Line 023");
  EXPECT_TRUE(RowStartsWith(session, 2, "Line 001"));
  struct Step {
    std::string_view keys;
    const char* top;
    const char* bottom;
  };
  const Step steps[] = {
      {kKeyDown, "Line 002", "Line 024"},     {"\x1bOB", "Line 003", "Line 025"},
      {kKeyUp, "Line 002", "Line 024"},       {kKeyPgDn, "Line 024", "Line 046"},
      {kKeyPgUp, "Line 002", "Line 024"},     {kKeyEnd, "Line 098", "Line 120"},
      {kKeyHome, "Line 001", "Line 023"},     {kKeyCtrlPgDn, "Line 098", "Line 120"},
      {kKeyCtrlPgUp, "Line 001", "Line 023"}, {" ", "Line 002", "Line 024"},
  };
  for (const Step& step : steps) {
    session.Send(step.keys);
    EXPECT_TRUE(session.WaitUntil([&] {
      return RowStartsWith(session, 2, step.top) && RowStartsWith(session, 24, step.bottom);
    })) << "after a key, row 2 shows "
        << session.RowText(2);
  }
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(TerminalE2e, FiftyRowTerminalGivesAFiftyRowPage) {
  DocumentCopy copy(kNumberedTitle + NumberedLines(120));
  ASSERT_TRUE(copy.ok());
  PtySession session(Options(copy.program(), 50));
  WaitForScreen(session, "Line 048");
  EXPECT_TRUE(RowStartsWith(session, 49, "Line 048"));
  EXPECT_TRUE(session.RowText(50).find("48") != std::string::npos);  // the line counter
  EXPECT_EQ(session.Cell(1, 50).background, 1);
  session.Send(kKeyPgDn);
  EXPECT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 2, "Line 048"); }));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(TerminalE2e, EscEndsWithCodeZeroAndTheTerminalAsFound) {
  PtySession session(Options(NOLVEX_BINARY));
  ASSERT_TRUE(session.WaitUntil([&] { return session.AltScreen(); }));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
  ExpectTerminalAsFound(session);
}

// Without an alternate screen the cleared last frame stays: the shell's prompt must follow at
// its top left, where the program leaves the cursor, not on the bottom row. The size notice
// of a terminal too small for the page is erased too, or the prompt would be written over it.
TEST(TerminalE2e, EscWithoutAlternateScreenLeavesTheCursorAtTheTopLeft) {
  for (const char* term : {"linux", "vt100"}) {
    for (auto [rows, columns, shown] :
         {std::tuple{25, 80, "Esc: quit"}, std::tuple{20, 70, "this terminal is 70x20"}}) {
      SessionOptions options = Options(NOLVEX_BINARY, rows);
      options.columns = columns;
      options.term = term;
      PtySession session(options);
      ASSERT_TRUE(session.WaitForText(shown)) << term;
      ASSERT_TRUE(session.WaitUntilIdle());
      session.Send(kKeyEsc);
      EXPECT_EQ(session.WaitForExit(), 0) << term;
      EXPECT_EQ(session.CursorPosition(), (std::pair{1, 1})) << term << " " << shown;
      EXPECT_FALSE(session.ScreenContains(shown)) << term;
      EXPECT_TRUE(session.CursorVisible()) << term;
      EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow())) << term;
    }
  }
}

TEST(TerminalE2e, LoneEscActsWithoutAFollowingKey) {
  // Esc and nothing else: the program must not wait for more bytes of a sequence.
  DocumentCopy copy(kNumberedTitle + NumberedLines(40));
  ASSERT_TRUE(copy.ok());
  PtySession session(Options(copy.program()));
  WaitForScreen(session, "Line 001");
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

// ESCDELAY=0 gives a lone Esc no wait at all, yet a key's sequence that comes in one read is
// still that key: Down moves a line, and only Esc quits.
TEST(TerminalE2e, NoEscWaitStillReadsKeysThatComeWhole) {
  DocumentCopy copy(kNumberedTitle + NumberedLines(40));
  ASSERT_TRUE(copy.ok());
  SessionOptions options = Options(copy.program());
  options.env = {"ESCDELAY=0"};
  PtySession session(options);
  WaitForScreen(session, "Line 001");
  session.Send(kKeyDown);
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 2, "Line 002"); }));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(TerminalE2e, CtrlCEndsWith255AndTheTerminalAsFound) {
  PtySession session(Options(NOLVEX_BINARY));
  ASSERT_TRUE(session.WaitUntil([&] { return session.AltScreen(); }));
  session.Send(kKeyCtrlC);
  EXPECT_EQ(session.WaitForExit(), 255);
  ExpectTerminalAsFound(session);
}

// Started in a window too small for the page, the program shows the size notice until the
// window is large enough, then the first page at the window's height.
TEST(TerminalE2e, TooSmallAtStartShowsTheNoticeThenThePage) {
  for (auto [rows, columns] : {std::pair{20, 70}, std::pair{23, 80}, std::pair{30, 79}}) {
    SessionOptions options = Options(NOLVEX_BINARY, rows);
    options.columns = columns;
    PtySession session(options);
    const std::string notice = "Nolvex needs at least 80x24; this terminal is " +
                               std::to_string(columns) + "x" + std::to_string(rows);
    ASSERT_TRUE(session.WaitForText(notice)) << notice;
    ASSERT_TRUE(session.WaitUntilIdle());
    EXPECT_TRUE(RowStartsWith(session, 1, notice));
    EXPECT_FALSE(session.ScreenContains("Esc: quit"));

    session.Resize(30, 80);
    ASSERT_TRUE(session.WaitUntil([&] { return RowHas(session, 30, "Esc: quit"); })) << notice;
    ASSERT_TRUE(session.WaitUntilIdle());
    EXPECT_TRUE(RowHas(session, 30, "  28 "));  // the counter: the page laid out on 30 rows
    session.Send(kKeyEsc);
    EXPECT_EQ(session.WaitForExit(), 0);
    ExpectTerminalAsFound(session);
  }
}

TEST(TerminalE2e, EscWhileTooSmallAtStartQuitsWithTheTerminalAsFound) {
  SessionOptions options = Options(NOLVEX_BINARY, 20);
  options.columns = 70;
  PtySession session(options);
  ASSERT_TRUE(session.WaitForText("this terminal is 70x20"));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
  ExpectTerminalAsFound(session);
}

TEST(TerminalE2e, TerminalThatCannotShowAPageIsRefused) {
  // A terminal that is known but cannot place its cursor gets the line mode instead.
  const std::pair<std::string, std::string> refusals[] = {
      {"no-such-terminal",
       "TERM=\"no-such-terminal\" is neither in the terminal database nor built in; "
       "TERM=xterm-256color may do"},
      {"tmux-direct-x",
       "TERM=\"tmux-direct-x\" is neither in the terminal database nor built "
       "in; TERM=tmux-256color may do"},
      {"", "TERM is not set, so its kind is not known"}};
  for (const auto& [term, why] : refusals) {
    SessionOptions options = Options(NOLVEX_BINARY);
    options.term = term;
    PtySession session(options);
    EXPECT_EQ(session.WaitForExit(), 1) << term;
    const std::string& raw = session.RawOutput();
    EXPECT_EQ(raw, "nolvex cannot drive this terminal: " + why + "\r\n");
    EXPECT_EQ(raw.find('\x1b'), std::string::npos);
    EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
  }
}

// A terminfo entry whose string table is damaged (an offset past its end): the terminfo
// library would warn of "corrupt data" on the standard error itself; only the program's own
// lines are shown, those of the line mode, as the entry cannot place the cursor.
TEST(TerminalE2e, ADamagedTerminfoEntryGetsOnlyTheProgramsLines) {
  char folder[] = "/tmp/nolvex-terminfo.XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string entries = std::string(folder) + "/x";
  ASSERT_EQ(::mkdir(entries.c_str(), 0755), 0);
  // Header: magic, names size, no booleans or numbers, one string at offset 1 of a 1-byte
  // table.
  const unsigned char entry[] = {0x1a, 0x01, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                                 0x01, 0x00, 'x',  'b',  'a',  'd',  '|',  'd',  'a',  'm',
                                 'a',  'g',  'e',  'd',  0x00, 0x00, 0x01, 0x00, 0x00};
  std::ofstream(entries + "/xbad", std::ios::binary)
      .write(reinterpret_cast<const char*>(entry), sizeof entry);
  SessionOptions options = Options(NOLVEX_BINARY);
  options.term = "xbad";
  options.env = {"TERMINFO=" + std::string(folder)};
  PtySession session(options);
  // An entry that cannot place the cursor gets the line mode, which needs none of its codes.
  ASSERT_TRUE(session.WaitUntil(
      [&] { return session.RawOutput().find("-- line 23 of ") != std::string::npos; }));
  session.Send("q");
  EXPECT_EQ(session.WaitForExit(), 0);
  const std::string& raw = session.RawOutput();
  EXPECT_EQ(raw.find('\x1b'), std::string::npos) << raw;  // none of the entry's codes
  EXPECT_EQ(raw.find("corrupt"), std::string::npos) << raw;
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
  std::filesystem::remove_all(folder);
}

TEST(TerminalE2e, SignalsRestoreTheTerminalBeforeTheProgramDies) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT}) {
    PtySession session(Options(NOLVEX_BINARY));
    ASSERT_TRUE(
        session.WaitUntil([&] { return session.AltScreen() && session.ScreenContains("Esc"); }));
    session.Signal(signal_number);
    EXPECT_EQ(session.WaitForExit(), 128 + signal_number) << strsignal(signal_number);
    ExpectTerminalAsFound(session);
  }
}

TEST(TerminalE2e, CtrlZSuspendsAndResumeRedraws) {
  DocumentCopy copy(kNumberedTitle + NumberedLines(40));
  ASSERT_TRUE(copy.ok());
  SessionOptions options = Options(copy.program());
  options.job_control = true;
  PtySession session(options);
  WaitForScreen(session, "Line 001");
  session.Send(kKeyCtrlZ);
  ASSERT_TRUE(session.WaitForStop());
  ExpectTerminalAsFound(session);
  session.Signal(SIGCONT);
  ASSERT_TRUE(session.WaitUntil(
      [&] { return session.AltScreen() && RowStartsWith(session, 2, "Line 001"); }));
  session.Send(kKeyDown);
  EXPECT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 2, "Line 002"); }));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
  ExpectTerminalAsFound(session);
}

// Without an alternate screen the page stays while the program is stopped: the cursor waits
// on the last row, so that the shell's report and prompt come below the page, not over it.
TEST(TerminalE2e, CtrlZWithoutAlternateScreenLeavesTheCursorOnTheLastRow) {
  SessionOptions options = Options(NOLVEX_BINARY);
  options.term = "linux";
  options.job_control = true;
  PtySession session(options);
  ASSERT_TRUE(session.WaitForText("Esc: quit"));
  ASSERT_TRUE(session.WaitUntilIdle());
  session.Send(kKeyCtrlZ);
  ASSERT_TRUE(session.WaitForStop());
  EXPECT_EQ(session.CursorPosition(), (std::pair{1, 25}));
  EXPECT_TRUE(session.CursorVisible());
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
  session.Signal(SIGCONT);
  ASSERT_TRUE(session.WaitUntil([&] { return !session.CursorVisible(); }));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

// Ended by a signal on a terminal without an alternate screen, the program leaves its page as
// it stood and the cursor on a line of its own below it, where the shell's report follows,
// instead of where the hidden cursor was (after the counter, or after the title).
TEST(TerminalE2e, SignalWithoutAlternateScreenLeavesTheCursorBelowThePage) {
  SessionOptions options = Options(NOLVEX_BINARY);
  options.term = "linux";
  PtySession session(options);
  ASSERT_TRUE(session.WaitForText("Esc: quit"));
  ASSERT_TRUE(session.WaitUntilIdle());
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  EXPECT_EQ(session.CursorPosition(), (std::pair{1, 25}));
  EXPECT_TRUE(RowHas(session, 24, "Esc: quit"));  // the page moved up by the line made below it
  EXPECT_TRUE(session.CursorVisible());
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
}

// The state letter of a process in /proc (T stopped, Z ended and not yet reaped), or 0.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t after_name = line.rfind(") ");
  return after_name == std::string::npos ? 0 : line[after_name + 2];
}

// How often the process has given up the processor: it grows each time the process has run.
long ContextSwitches(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  long switches = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.find("ctxt_switches:") != std::string::npos)
      switches += std::stol(line.substr(line.find(':') + 1));
  }
  return switches;
}

// The shell's kill of a stopped job: SIGTERM, then SIGCONT to a job that stays in the
// background. The program ends there, without waiting to be brought to the foreground,
// whether it was stopped by Ctrl-Z, by Ctrl-Z and continued in the background (the shell's
// bg: it stops again), or started in the background (the shell's &: it stops before it takes
// the terminal).
TEST(TerminalE2e, KillOfAStoppedJobEndsItWithoutAForeground) {
  for (const std::string way : {"Ctrl-Z", "Ctrl-Z and bg", "&"}) {
    DocumentCopy copy(kNumberedTitle + NumberedLines(40));
    ASSERT_TRUE(copy.ok());
    SessionOptions options = Options(copy.program());
    options.job_control = true;
    options.in_background = way == "&";
    PtySession session(options);
    if (way != "&") {
      WaitForScreen(session, "Line 001");
      session.Send(kKeyCtrlZ);
    }
    ASSERT_TRUE(session.WaitForStop()) << way;
    std::ifstream children("/proc/" + std::to_string(session.Pid()) + "/task/" +
                           std::to_string(session.Pid()) + "/children");
    pid_t job = 0;
    ASSERT_TRUE(children >> job);
    if (way == "Ctrl-Z and bg") {
      const long switches = ContextSwitches(job);
      kill(-job, SIGCONT);
      EXPECT_TRUE(session.WaitUntil(
          [&] { return ContextSwitches(job) > switches && ProcessState(job) == 'T'; }, 3000))
          << "stopped again after bg";
    }
    kill(-job, SIGTERM);
    kill(-job, SIGCONT);
    EXPECT_TRUE(session.WaitUntil([&] { return ProcessState(job) == 'Z'; }, 3000))
        << "state " << ProcessState(job) << " after " << way;
    session.Signal(SIGCONT);
    EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM) << way;
    EXPECT_FALSE(session.AltScreen()) << way;
    EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow())) << way;
    if (way == "&") {
      EXPECT_EQ(session.RawOutput(), "");  // ended before its first frame, it writes nothing
    }
  }
}

// timeout(1) run by a script starts its command in a process group of its own, in the
// background, and ignores the stop of tty output itself. The program waits there stopped as
// tty output would stop it, so that timeout goes on and ends it at its time.
TEST(TerminalE2e, ABackgroundJobStopsAsForTtyOutputSoThatTimeoutCanEndIt) {
  SessionOptions options = Options("/bin/sh");
  options.args = {"-c", std::string("timeout 2 ") + NOLVEX_BINARY + "; exit $?"};
  PtySession session(options);
  EXPECT_EQ(session.WaitForExit(), 124);  // timeout's own status: it ended the program
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
}

// Leading its terminal's session, the program has no shell that could continue it: Ctrl-Z
// must not freeze it for good, and it simply goes on.
TEST(TerminalE2e, CtrlZWithNothingToResumeTheProgramGoesOn) {
  DocumentCopy copy(kNumberedTitle + NumberedLines(40));
  ASSERT_TRUE(copy.ok());
  PtySession session(Options(copy.program()));
  WaitForScreen(session, "Line 001");
  session.Send(kKeyCtrlZ);
  session.Send(kKeyDown);
  EXPECT_TRUE(session.WaitUntil(
      [&] { return session.AltScreen() && RowStartsWith(session, 2, "Line 002"); }));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
  ExpectTerminalAsFound(session);
}

TEST(TerminalE2e, EscapeSequencesInTheDocumentShowAsGlyphs) {
  DocumentCopy copy(
      "pEscapes\r"
      "A\x1b]2;pwned\x07"
      "B\r"
      "\x1b[31;46mRED\x1b[0m\r"
      "\x1b"
      "c"
      "reset \x9b"
      "2J\r");
  ASSERT_TRUE(copy.ok());
  PtySession session(Options(copy.program()));
  WaitForScreen(session, "RED");
  EXPECT_TRUE(RowStartsWith(session, 2, "A←]2;pwned•B"));
  EXPECT_TRUE(RowStartsWith(session, 3, "←[31;46mRED←[0m"));
  EXPECT_TRUE(RowStartsWith(session, 4, "←creset ¢2J"));
  EXPECT_EQ(session.Cell(5, 3).background, 7);  // the document's own colours, not cyan
  const std::string& raw = session.RawOutput();
  for (std::string_view forbidden : {"\x1b]2;pwned", "\x1b[31;46m",
                                     "\x1b"
                                     "c"}) {
    EXPECT_EQ(raw.find(forbidden), std::string::npos)
        << "the document's bytes reached the terminal";
  }
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(TerminalE2e, WithoutUtf8BoxesUseTheTerminalsLineDrawing) {
  DocumentCopy copy("pBox \xC9\xCD\xBB caf\x82\r\xDA\xC4\xBF \xB3 \xC0\xC4\xD9\r");
  ASSERT_TRUE(copy.ok());
  SessionOptions options = Options(copy.program());
  options.lang = "C";
  PtySession session(options);
  WaitForScreen(session, "Box");
  EXPECT_TRUE(RowStartsWith(session, 1, "Box ┌─┐ cafe"));  // no double lines: single ones
  EXPECT_TRUE(RowStartsWith(session, 2, "┌─┐ │ └─┘"));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
  ExpectTerminalAsFound(session);
}

// Waiting for a key, the program sleeps in poll() with no time limit (WaitUntilIdle looks for
// just that): only the terminal, a signal or a resize wakes it, so it takes no processor time.
// A loop that looked for keys now and then would wait with a limit, or not at all.
TEST(TerminalE2e, WaitingForAKeyUsesNoProcessorTime) {
  DocumentCopy copy(kNumberedTitle + NumberedLines(40));
  ASSERT_TRUE(copy.ok());
  PtySession session(Options(copy.program()));
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 2, "Line 001"); }));
  EXPECT_TRUE(session.WaitUntilIdle());
  session.Send(kKeyDown);
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 2, "Line 002"); }));
  EXPECT_TRUE(session.WaitUntilIdle());  // and again after a key
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

// A printer that takes no data until the test reads it: a FIFO with a one-page pipe buffer.
class StalledPrinter {
 public:
  StalledPrinter() {
    if (mkdtemp(folder_) == nullptr) return;
    fifo_ = std::string(folder_) + "/printer";
    if (mkfifo(fifo_.c_str(), 0600) != 0) return;
    reader_ = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
    if (reader_ >= 0) fcntl(reader_, F_SETPIPE_SZ, 4096);
  }
  ~StalledPrinter() {
    if (reader_ >= 0) close(reader_);
    unlink(fifo_.c_str());
    rmdir(folder_);
  }
  bool ok() const { return reader_ >= 0; }
  const std::string& path() const { return fifo_; }
  // Takes whatever the program has written so far.
  void ReadAvailable(std::string& printed) const {
    char buffer[4096];
    ssize_t n;
    while ((n = read(reader_, buffer, sizeof buffer)) > 0)
      printed.append(buffer, static_cast<std::size_t>(n));
  }

 private:
  char folder_[16] = "/tmp/nvfXXXXXX";
  std::string fifo_;
  int reader_ = -1;
};

// Starts a whole-document printer job without pauses or Epson codes and waits for its banner.
void StartPrinterJob(PtySession& session) {
  WaitForScreen(session, "Esc: quit");
  session.Send("P");
  for (auto [question, answer] :
       {std::pair{"<W>hole manuscript ?", "W"}, std::pair{"Printing page length:", "\r"},
        std::pair{"Pause after each page", "N"}, std::pair{"Epson printer codes", "N"}}) {
    ASSERT_TRUE(session.WaitForText(question)) << question;
    session.Send(answer);
  }
  ASSERT_TRUE(session.WaitForText("PRINTING (press Esc to cancel)"));
}

TEST(TerminalE2e, BlockedPrinterShowsTheBannerAndEscCancels) {
  StalledPrinter printer;
  ASSERT_TRUE(printer.ok());
  DocumentCopy copy(kNumberedTitle + NumberedLines(2000));  // far more than the pipe holds
  ASSERT_TRUE(copy.ok());
  SessionOptions options = Options(copy.program());
  options.env = {"NOLVEX_PRINTER=" + printer.path()};
  PtySession session(options);
  // The job stalls on the full pipe: the banner is on the screen while the program waits.
  StartPrinterJob(session);
  session.Send(kKeyEsc);
  EXPECT_TRUE(
      session.WaitUntil([&] { return session.RowText(25).find("PRINTING") == std::string::npos; }));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
  ExpectTerminalAsFound(session);
}

// A key other than Esc while the printer takes no data waits with the bytes: once the printer
// reads again, every line arrives, in order.
TEST(TerminalE2e, OtherKeysWhilePrinterIsBlockedLoseNoBytes) {
  StalledPrinter printer;
  ASSERT_TRUE(printer.ok());
  DocumentCopy copy(kNumberedTitle + NumberedLines(600));
  ASSERT_TRUE(copy.ok());
  SessionOptions options = Options(copy.program());
  options.env = {"NOLVEX_PRINTER=" + printer.path()};
  PtySession session(options);
  StartPrinterJob(session);
  session.Send("x");
  session.Send(kKeyDown);
  ASSERT_TRUE(session.WaitUntilRead());  // taken in while the job waits for the printer

  std::string printed;
  ASSERT_TRUE(session.WaitUntil([&] {
    printer.ReadAvailable(printed);
    return session.RowText(25).find("PRINTING") == std::string::npos;  // the job has ended
  }));
  printer.ReadAvailable(printed);
  std::size_t at = 0;
  for (int line = 1; line <= 600; ++line) {
    char expected[24];
    std::snprintf(expected, sizeof expected, "Line %03d\r\n", line);
    at = printed.find(expected, at);
    ASSERT_NE(at, std::string::npos) << "line " << line << " is missing";
    at += std::strlen(expected);
  }
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
}  // namespace e2e
