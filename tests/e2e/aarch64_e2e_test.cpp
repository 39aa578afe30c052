// The viewer built for 64-bit ARM Linux, run by qemu's user-mode emulator: the same key
// script shows the same screens, cell for cell, as on the native viewer; a copy made by this
// machine's nolvex-embed for that target shows its own document. The emulator is named on
// every start, as a machine without a binfmt registration for it needs.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/captured_run.h"
#include "tests/e2e/key_script.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEmulator = "/usr/bin/qemu-aarch64-static";
const std::string kViewer = NOLVEX_BUILD_DIR "/nolvex-linux-aarch64";

SessionOptions Emulated(const std::string& viewer) {
  SessionOptions options;
  options.program = kEmulator;
  options.args = {viewer};
  return options;
}

TEST(Aarch64E2e, KeyScriptShowsTheNativeScreens) {
  SessionOptions native;
  native.program = NOLVEX_BINARY;
  const ScriptRun expected = RunKeyScript(native, kCommonScriptFirst, CommonKeyScript());
  ASSERT_EQ(expected.screens.size(), CommonKeyScript().size() + 1);
  const ScriptRun emulated = RunKeyScript(Emulated(kViewer), kCommonScriptFirst, CommonKeyScript());
  ASSERT_EQ(emulated.screens.size(), expected.screens.size());
  for (std::size_t step = 0; step < expected.screens.size(); ++step)
    EXPECT_EQ(emulated.screens[step], expected.screens[step]) << "after step " << step;
  EXPECT_EQ(emulated.exit_code, 0);
}

TEST(Aarch64E2e, CtrlCEndsWith255AndLeavesTheTerminalAsFound) {
  PtySession session(Emulated(kViewer));
  ASSERT_TRUE(session.WaitUntil([&] { return session.AltScreen(); }));
  ASSERT_TRUE(session.WaitUntilIdle());
  session.Send(kKeyCtrlC);
  EXPECT_EQ(session.WaitForExit(), 255);
  EXPECT_FALSE(session.AltScreen());
  EXPECT_TRUE(session.CursorVisible());
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
}

class Aarch64Copy : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/nolvex-aarch64-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::ofstream(dir_ / "note.nvx") << "#title: A note\nIt {b}works{/b} on ARM.\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(Aarch64Copy, MadeByThisMachinesToolShowsItsOwnDocument) {
  const std::string copy = (dir_ / "note").string();
  const CapturedRun made = RunCaptured(
      {NOLVEX_EMBED_BINARY, "--target", "linux-aarch64", (dir_ / "note.nvx").string(), "-o", copy});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  EXPECT_EQ(RunCaptured({kEmulator, copy}).out, "A note\nIt works on ARM.\n");
  EXPECT_EQ(RunCaptured({NOLVEX_EMBED_BINARY, "--extract", "--text", copy}).out,
            "A note\nIt works on ARM.\n");
  EXPECT_EQ(RunCaptured({NOLVEX_EMBED_BINARY, "--extract", copy}).out,
            "#title: A note\nIt {b}works{/b} on ARM.\n");

  PtySession session(Emulated(copy));
  ASSERT_TRUE(session.WaitUntil([&] { return session.ScreenContains("It works on ARM."); }));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

// A bare ARM machine: a root holding only the emulator and the viewer, no terminfo at all.
// The viewer draws with its built-in description of the terminal, as the native one does with
// the system's.
TEST_F(Aarch64Copy, StartsWhereTheMachineHasNoTerminfo) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to chroot (CI runs the tests as root)";
  const fs::path root = dir_ / "root";
  fs::create_directory(root);
  fs::copy_file(kEmulator, root / "qemu-aarch64-static");
  fs::copy_file(kViewer, root / "viewer");
  const pid_t child = fork();
  if (child == 0) _exit(chroot(root.c_str()) == 0 ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) GTEST_SKIP() << "cannot chroot here";

  const std::vector<KeyStep> steps = {{kKeyPgDn, "Moving through the document"}};
  SessionOptions native;
  native.program = NOLVEX_BINARY;
  native.term = "kitty";
  const ScriptRun expected = RunKeyScript(native, kCommonScriptFirst, steps);
  ASSERT_EQ(expected.screens.size(), 2u);
  SessionOptions bare;
  bare.program = "/usr/sbin/chroot";
  bare.args = {root.string(), "/qemu-aarch64-static", "/viewer"};
  bare.term = "kitty";
  const ScriptRun run = RunKeyScript(bare, kCommonScriptFirst, steps);
  EXPECT_EQ(run.screens, expected.screens);
  EXPECT_EQ(run.exit_code, 0);
}

}  // namespace
}  // namespace e2e
