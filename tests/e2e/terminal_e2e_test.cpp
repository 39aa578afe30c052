// The built program in a pseudo-terminal: what the reader sees and how the terminal is left.
#include <gtest/gtest.h>

#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

SessionOptions Nolvex(int rows = 25) {
  SessionOptions options;
  options.program = NOLVEX_BINARY;
  options.rows = rows;
  return options;
}

TEST(TerminalE2e, EscEndsWithCodeZeroAndModesRestored) {
  PtySession session(Nolvex());
  ASSERT_TRUE(session.WaitUntil([&] { return session.AltScreen(); }));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_FALSE(session.AltScreen());
  EXPECT_TRUE(session.CursorVisible());
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
}

}  // namespace
}  // namespace e2e
