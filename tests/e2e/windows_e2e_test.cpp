// The viewer built for the Windows console, run under wine in a pseudo-terminal (wine's
// console draws the console's cells on the terminal): the key script shows the native
// viewer's screens, Ctrl-C ends it with 255, and a copy made by this machine's nolvex-embed
// for Windows shows its own document. Wine's console redraws only what can be seen, and shows
// a black background in the terminal's default colour, so both are read as seen.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/e2e/captured_run.h"
#include "tests/e2e/file_bytes.h"
#include "tests/e2e/key_script.h"
#include "tests/e2e/print_steps.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/wine_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kViewer = NOLVEX_BUILD_DIR "/nolvex-windows-x86_64.exe";

CapturedRunOptions WineCapture() {
  CapturedRunOptions options;
  options.env = WineEnvironment();
  return options;
}

TEST(WindowsE2e, KeyScriptShowsTheNativeScreens) {
  SessionOptions native;
  native.program = NOLVEX_BINARY;
  const ScriptRun expected = RunKeyScript(native, kCommonScriptFirst, CommonKeyScript(), true);
  ASSERT_EQ(expected.screens.size(), CommonKeyScript().size() + 1);
  const ScriptRun run =
      RunKeyScript(UnderWine(kViewer), kCommonScriptFirst, CommonKeyScript(), true);
  ASSERT_EQ(run.screens.size(), expected.screens.size());
  for (std::size_t step = 0; step < expected.screens.size(); ++step)
    EXPECT_EQ(run.screens[step], expected.screens[step]) << "after step " << step;
  EXPECT_EQ(run.exit_code, 0);
}

// The keys the common script leaves out: the Back keys, Alt-digits, Ctrl-PgDn, and the line
// editor's keys in the find prompt (a misplaced Ins, Del, Backspace, Home or End types another
// search, which finds another line or none).
const std::vector<KeyStep>& MoreKeys() {
  static const std::vector<KeyStep> steps = {
      {"3", "3. Menus and picks"},
      {"\x7f", "Reading and keys"},  // Backspace, as a terminal sends it
      {"\x1b"
       "2",
       "2. Finding text"},
      {"\x1b[1;3D", "Reading and keys"},  // Alt-Left
      {"\x1b[6;5~", "Alt-0 for the menu."},
      {"\x1b[5;5~", "Reading and keys"},
      {"F", "Find: "},
      {"xcolour", "xcolour"},
      {"\x1b[H", "xcolour"},          // Home
      {"\x1b[3~", "colour"},          // Del
      {"\x1b[F", "colour"},           // End
      {"\x1b[D\x1b[D\x7f", "colur"},  // Left, Left, Backspace
      {"\x1b[2~o", "colo"},           // Ins: the other of insert and overtype
      {"\r", "Esc: quit"},
  };
  return steps;
}

TEST(WindowsE2e, TheBackKeysAndTheEditorsKeysShowTheNativeScreens) {
  SessionOptions native;
  native.program = NOLVEX_BINARY;
  const ScriptRun expected = RunKeyScript(native, kCommonScriptFirst, MoreKeys(), true);
  ASSERT_EQ(expected.screens.size(), MoreKeys().size() + 1);
  const ScriptRun run = RunKeyScript(UnderWine(kViewer), kCommonScriptFirst, MoreKeys(), true);
  ASSERT_EQ(run.screens.size(), expected.screens.size());
  for (std::size_t step = 0; step < expected.screens.size(); ++step)
    EXPECT_EQ(run.screens[step], expected.screens[step]) << "after step " << step;
  EXPECT_EQ(run.exit_code, 0);
}

// Ctrl-C ends the program with 255, Esc with 0; once it has ended, the console shows the
// reader's screen buffer again (wine's console shows it blank: what it held is not drawn
// again). Wine's console leaves Ctrl-C to the terminal, whose echo of it the page then shows:
// the program takes it as the console's Ctrl-C event there, where Windows sends it as a key.
TEST(WindowsE2e, CtrlCEndsWith255AndEscGivesTheReadersScreenBack) {
  struct Case {
    std::string_view key;
    int exit_code;
  } cases[] = {{kKeyCtrlC, 255}, {kKeyEsc, 0}};
  for (const Case& c : cases) {
    PtySession session(UnderWine(kViewer));
    ASSERT_TRUE(session.WaitUntil([&] { return session.ScreenContains(kCommonScriptFirst); }));
    ASSERT_TRUE(session.WaitUntilIdle());
    session.Send(c.key);
    EXPECT_EQ(session.WaitForExit(), c.exit_code);
    if (c.exit_code == 0) {
      EXPECT_FALSE(session.ScreenContains(kCommonScriptFirst));
    }
  }
}

class WindowsCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/nolvex-windows-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::ofstream(dir_ / "note.nvx") << "#title: A note\nIt {b}works{/b} on Windows.\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(WindowsCopy, MadeByThisMachinesToolShowsItsOwnDocument) {
  const std::string copy = (dir_ / "note.exe").string();
  const CapturedRun made = RunCaptured({NOLVEX_EMBED_BINARY, "--target", "windows-x86_64",
                                        (dir_ / "note.nvx").string(), "-o", copy});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  EXPECT_EQ(RunCaptured({kWine, copy}, WineCapture()).out, "A note\nIt works on Windows.\n");
  EXPECT_EQ(RunCaptured({NOLVEX_EMBED_BINARY, "--extract", "--text", copy}).out,
            "A note\nIt works on Windows.\n");

  PtySession session(UnderWine(copy));
  ASSERT_TRUE(session.WaitUntil([&] { return session.ScreenContains("It works on Windows."); }));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

// The copy speaks as the name it was started as, without its .exe, as a Linux copy does; its
// answer to a colour number it lacks is lines on the console, not a page.
TEST_F(WindowsCopy, AnswersAsTheLinuxCopyDoes) {
  const std::string source = (dir_ / "note.nvx").string();
  const std::string linux_copy = (dir_ / "note").string(), copy = (dir_ / "note.exe").string();
  ASSERT_EQ(RunCaptured({NOLVEX_EMBED_BINARY, source, "-o", linux_copy}).exit_code, 0);
  ASSERT_EQ(RunCaptured({NOLVEX_EMBED_BINARY, "--target", "windows-x86_64", source, "-o", copy})
                .exit_code,
            0);
  for (const char* parameter : {"--version", "--help", "99"}) {
    const CapturedRun expected = RunCaptured({linux_copy, parameter});
    const CapturedRun run = RunCaptured({kWine, copy, parameter}, WineCapture());
    EXPECT_EQ(run.out, expected.out) << parameter;
    EXPECT_EQ(run.exit_code, expected.exit_code) << parameter;
  }
  SessionOptions native;
  native.program = linux_copy;
  native.args = {"99"};
  PtySession expected(native);
  const std::optional<int> expected_code = expected.WaitForExit();
  PtySession session(UnderWine(copy, {"99"}));
  EXPECT_EQ(session.WaitForExit(), expected_code);
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(session.RowText(row), expected.RowText(row)) << row;
}

// Ctrl-C as the Windows console sends it, a key event (with the console's processing of
// Ctrl-C off, as the viewer has it once it shows the page), and Ctrl-Break, recorded: each
// ends the program with 255.
TEST(WindowsE2e, RecordedCtrlCAndCtrlBreakEndWith255) {
  for (const char* key : {"key:0x43:3:0x8", "key:0x03:3:0x4"}) {
    SCOPED_TRACE(key);
    PtySession session(UnderWine(NOLVEX_CONSOLE_REPLAY, {"key:0x22:0:0", "then", key}));
    EXPECT_EQ(session.WaitForExit(), 255);
  }
}

// The mouse from recorded console events, put into the console's input before the viewer
// starts (wine's console sends none of its own): the page after them is the native viewer's
// after the same mouse reports from a terminal.
TEST(WindowsE2e, RecordedMouseEventsShowTheNativeScreens) {
  struct Case {
    const char* what;
    std::vector<std::string> reports;  // the terminal's
    std::vector<std::string> events;   // the console's
    std::string_view shows;
  } cases[] = {
      {"the wheel turned towards the reader twice",
       {SgrMouse(65, 40, 10), SgrMouse(65, 40, 10)},
       {"mouse:39:9:0xff880000:4", "mouse:39:9:0xff880000:4"},
       "Making your own copy"},
      {"the wheel turned away after a click on the page, which does nothing",
       {SgrMouse(0, 70, 20), SgrMouse(0, 70, 20, true), SgrMouse(64, 5, 5), SgrMouse(65, 5, 5),
        SgrMouse(65, 5, 5)},
       {"mouse:69:19:1:0", "mouse:69:19:0:0", "mouse:4:4:0x00780000:4", "mouse:4:4:0xff880000:4",
        "mouse:4:4:0xff880000:4"},
       "Making your own copy"},
      {"a click on a pick's digit",
       {SgrMouse(0, 12, 8), SgrMouse(0, 12, 8, true)},
       {"mouse:11:7:1:0", "mouse:11:7:0:0"},
       "2. Finding text"},
      {"a click on the status line's F1: Help, with a move and a drag before it",
       {SgrMouse(0, 38, 25), SgrMouse(0, 38, 25, true)},
       {"mouse:10:10:0:1", "mouse:37:24:1:0", "mouse:37:24:1:1", "mouse:37:24:0:0"},
       "Press any key to exit help"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionOptions native;
    native.program = NOLVEX_BINARY;
    PtySession expected(native);
    ASSERT_TRUE(expected.WaitForText(kCommonScriptFirst));
    ASSERT_TRUE(expected.WaitUntilIdle());
    const std::string first = ScreenDump(expected, true);
    for (const std::string& report : c.reports) expected.Send(report);
    ASSERT_TRUE(expected.WaitForText(c.shows));
    ASSERT_TRUE(expected.WaitUntilIdle());
    ASSERT_NE(ScreenDump(expected, true), first);  // the events do something

    PtySession session(UnderWine(NOLVEX_CONSOLE_REPLAY, c.events));
    ASSERT_TRUE(session.WaitForText(c.shows));
    ASSERT_TRUE(session.WaitUntilIdle());
    EXPECT_EQ(ScreenDump(session, true), ScreenDump(expected, true));
  }
}

// The dump's first rows.
std::string FirstRows(const std::string& dump, int rows) {
  std::size_t end = 0;
  for (int row = 0; row < rows && end != std::string::npos; ++row) end = dump.find('\n', end) + 1;
  return dump.substr(0, end);
}

// The window's sizes from the console (the window made smaller and its size event, which wine
// never sends on its own): the page is laid out again in the new size at the key loop's turn,
// as the native viewer lays it out in a terminal of that size; below 80x24 the notice stands
// in its place until the window is large enough again.
TEST(WindowsE2e, TheWindowsSizesFromTheConsole) {
  SessionOptions native_options;
  native_options.program = NOLVEX_BINARY;
  PtySession native(native_options);
  ASSERT_TRUE(native.WaitForText(kCommonScriptFirst));
  ASSERT_TRUE(native.WaitUntilIdle());
  const std::string first = ScreenDump(native, true);
  native.Resize(24, 80);
  ASSERT_TRUE(native.WaitUntilIdle());
  native.Send(kKeyDown);
  ASSERT_TRUE(native.WaitUntilIdle());

  PtySession smaller(UnderWine(NOLVEX_CONSOLE_REPLAY, {"key:16:0:16", "size:80:24", "key:40:0:0"}));
  ASSERT_TRUE(smaller.WaitUntil([&] { return RowStartsWith(smaller, 24, " More.."); }));
  ASSERT_TRUE(smaller.WaitUntilIdle());
  EXPECT_EQ(FirstRows(ScreenDump(smaller, true), 24), FirstRows(ScreenDump(native, true), 24));

  PtySession small(
      UnderWine(NOLVEX_CONSOLE_REPLAY, {"key:16:0:16", "size:80:20", "key:16:0:16", "size:80:25"}));
  EXPECT_TRUE(small.WaitForText("Nolvex needs at least 80x24; this window is 80x20"));
  ASSERT_TRUE(small.WaitUntil([&] { return ScreenDump(small, true) == first; }))
      << ScreenDump(small, true);
}

// Printing and export under wine: the bytes are the native viewer's, to a file the reader names
// in Windows' own spelling, and to the printer NOLVEX_PRINTER names; without it, the spooler's
// default printer, which wine here has none of.
class WindowsPrint : public ::testing::Test {
 protected:
  // A whole job under wine on a loaded machine of two processors takes far longer than a key's
  // frame: the waits for its end are given this much.
  static constexpr int kJobDeadlineMs = 60000;

  void SetUp() override {
    char pattern[] = "/tmp/nvwXXXXXX";  // short: a whole path fits the name field
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The path as a Windows program names it: wine's drive Z: is the root.
  std::string WindowsPath(std::string_view name) const {
    std::string path = "Z:" + (dir_ / name).string();
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return path;
  }

  static void QuitNormally(PtySession& session) {
    ASSERT_TRUE(
        session.WaitUntil([&] { return RowHas(session, 25, "<P>rint, <F>ind"); }, kJobDeadlineMs));
    session.Send(kKeyEsc);
    EXPECT_EQ(session.WaitForExit(), 0);
  }

  // What the native viewer writes for the same answers.
  std::string NativeBytes(const std::function<bool(PtySession&, const std::string&)>& answer) {
    const fs::path out = dir_ / "native";
    SessionOptions native;
    native.program = NOLVEX_BINARY;
    native.env = {"NOLVEX_PRINTER=" + out.string()};
    PtySession session(native);
    EXPECT_TRUE(answer(session, out.string()));
    EXPECT_TRUE(session.WaitUntilIdle(kJobDeadlineMs));  // the job is done: the key loop waits
    QuitNormally(session);
    return ReadFile(out.string());
  }

  fs::path dir_;
};

TEST_F(WindowsPrint, ExportToAFileIsTheNativeViewersBytes) {
  const std::string expected = NativeBytes(StartExport);
  PtySession session(UnderWine(kViewer));
  ASSERT_TRUE(StartExport(session, WindowsPath("out.txt")));
  EXPECT_TRUE(session.WaitUntil([&] { return ReadFile((dir_ / "out.txt").string()) == expected; },
                                kJobDeadlineMs))
      << "of " << expected.size() << " bytes, " << ReadFile((dir_ / "out.txt").string()).size()
      << " written";
  QuitNormally(session);
}

// The setting's name comes as Windows holds it, in UTF-16, accented letters and all.
TEST_F(WindowsPrint, ThePrinterNolvexPrinterNames) {
  auto print = [](PtySession& session, const std::string&) {
    return PrintWholeDocument(session, "Y");
  };
  const std::string expected = NativeBytes(print);
  const std::string printer = "imprim\xc3\xa9";
  SessionOptions options = UnderWine(kViewer);
  options.env.push_back("NOLVEX_PRINTER=" + WindowsPath(printer));
  PtySession session(options);
  ASSERT_TRUE(print(session, ""));
  EXPECT_TRUE(session.WaitUntil([&] { return ReadFile((dir_ / printer).string()) == expected; },
                                kJobDeadlineMs));
  QuitNormally(session);
}

TEST_F(WindowsPrint, NoDefaultPrinterAndAMissingFolderAreNotReady) {
  for (const std::string& printer : {std::string(), WindowsPath("no-such-folder\\printer")}) {
    SCOPED_TRACE(printer);
    SessionOptions options = UnderWine(kViewer);
    if (!printer.empty()) options.env.push_back("NOLVEX_PRINTER=" + printer);
    PtySession session(options);
    ASSERT_TRUE(Answer(session, "<P>rint", "P"));
    ASSERT_TRUE(Answer(session, "<P>rinter or <F>ile ?", "P"));
    ASSERT_TRUE(Answer(session, "<W>hole manuscript ?", "W"));
    EXPECT_TRUE(session.WaitForText("PRINTER NOT READY", kJobDeadlineMs));
    QuitNormally(session);
  }
  EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
}

}  // namespace
}  // namespace e2e
