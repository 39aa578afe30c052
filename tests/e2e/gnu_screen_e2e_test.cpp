// The built program inside a real GNU screen session, screen itself in the pseudo-terminal:
// screen holds back an Esc that ends a read while its window has mouse reports on, so the
// program, told by screen's answer which terminal it is, leaves the mouse to screen and
// ends on one Esc as in any other terminal.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

constexpr const char* kScreen = "/usr/bin/screen";

// screen's own terminal got the mouse mode that screen sets there for the window's program,
// and later (gave_up) the mode switched off again.
bool MouseModeSeen(const std::string& raw, bool gave_up) {
  const std::size_t on = raw.find("\x1b[?1000h");
  if (on == std::string::npos) return false;
  return !gave_up || raw.find("\x1b[?1000l", on) != std::string::npos;
}

class GnuScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kScreen)) GTEST_SKIP() << "GNU screen is not installed";
    char pattern[] = "/tmp/nolvex-screen.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);  // 0700, as screen wants its sockets' folder
    dir_ = pattern;
    std::ofstream(dir_ + "/screenrc") << "startup_message off\n";
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  SessionOptions InScreen() const {
    SessionOptions options;
    options.program = kScreen;
    options.args = {"-c", dir_ + "/screenrc", NOLVEX_BINARY};
    options.env = {"SCREENDIR=" + dir_ + "/sockets"};
    return options;
  }

  std::string dir_;
};

TEST_F(GnuScreen, OneEscEndsTheProgram) {
  PtySession session(InScreen());
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.ScreenContains("Esc: quit") && MouseModeSeen(session.RawOutput(), false);
  }));
  // The program asked for the mouse, and gave it up once screen said what it is.
  EXPECT_TRUE(session.WaitUntil([&] { return MouseModeSeen(session.RawOutput(), true); }));
  session.Send(kKeyEsc);
  // The program's end ends screen's only window, and screen with it.
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
}  // namespace e2e
