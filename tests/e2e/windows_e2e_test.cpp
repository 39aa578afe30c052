// The viewer built for the Windows console, run under wine in a pseudo-terminal (wine's
// console draws the console's cells on the terminal): the key script shows the native
// viewer's screens, Ctrl-C ends it with 255, and a copy made by this machine's nolvex-embed
// for Windows shows its own document. Wine's console redraws only what can be seen, and shows
// a black background in the terminal's default colour, so both are read as seen.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/e2e/captured_run.h"
#include "tests/e2e/key_script.h"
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

TEST(WindowsE2e, CtrlCEndsWith255) {
  PtySession session(UnderWine(kViewer));
  ASSERT_TRUE(session.WaitUntil([&] { return session.ScreenContains(kCommonScriptFirst); }));
  ASSERT_TRUE(session.WaitUntilIdle());
  session.Send(kKeyCtrlC);
  EXPECT_EQ(session.WaitForExit(), 255);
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

}  // namespace
}  // namespace e2e
