// The built program and a terminal that answers its start-up questions: frames wrapped in the
// synchronized update only where the terminal has it, the kitty keyboard protocol pushed only
// where the terminal speaks it and popped again on every way out, Esc, Ctrl-C and Ctrl-Z in
// that protocol's form.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

constexpr std::string_view kAskMode = "\x1b[?2026$p";
constexpr std::string_view kAskFlags = "\x1b[?u";
constexpr std::string_view kBeginFrame = "\x1b[?2026h";
constexpr std::string_view kEndFrame = "\x1b[?2026l";
constexpr std::string_view kPush = "\x1b[>1u";
constexpr std::string_view kPop = "\x1b[<u";

std::size_t Count(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

SessionOptions Viewer() {
  SessionOptions options;
  options.program = NOLVEX_BINARY;
  return options;
}

void WaitForFirstFrame(PtySession& session) {
  ASSERT_TRUE(
      session.WaitUntil([&] { return session.AltScreen() && session.ScreenContains("Esc"); }));
  session.Settle();
}

void ExpectTerminalAsFound(const PtySession& session) {
  EXPECT_FALSE(session.AltScreen());
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
}

TEST(TerminalAnswersE2e, QuestionsGoOutWithTheFirstFrameAndSilenceChangesNothing) {
  PtySession session(Viewer());
  WaitForFirstFrame(session);
  const std::string& raw = session.RawOutput();
  EXPECT_EQ(Count(raw, kAskMode), 1u);
  EXPECT_EQ(Count(raw, kAskFlags), 1u);
  session.Send(kKeyDown);
  session.Settle();
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(Count(session.RawOutput(), kBeginFrame), 0u);
  EXPECT_EQ(Count(session.RawOutput(), kPush), 0u);
  EXPECT_EQ(Count(session.RawOutput(), kPop), 0u);
}

TEST(TerminalAnswersE2e, FramesAreWrappedOnceTheTerminalHasTheMode) {
  PtySession session(Viewer());
  WaitForFirstFrame(session);
  session.Send("\x1b[?2026;2$y");
  session.Send(kKeyDown);
  // On a loaded machine the frame may come later than a quiet spell of the settling.
  ASSERT_TRUE(session.WaitUntil(
      [&] { return session.RawOutput().find(kBeginFrame) != std::string::npos; }));
  session.Settle();
  const std::string& raw = session.RawOutput();
  const std::size_t begin = raw.rfind(kBeginFrame);
  ASSERT_NE(begin, std::string::npos);
  EXPECT_EQ(raw.find(kEndFrame, begin), raw.size() - kEndFrame.size());  // the frame's last bytes
  EXPECT_EQ(Count(raw, kBeginFrame), Count(raw, kEndFrame));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
  ExpectTerminalAsFound(session);
}

TEST(TerminalAnswersE2e, ProtocolEscEndsAtOnceAndPopsTheFlags) {
  PtySession session(Viewer());
  WaitForFirstFrame(session);
  session.Send("\x1b[?0u");
  ASSERT_TRUE(session.WaitUntil([&] { return Count(session.RawOutput(), kPush) == 1; }));
  session.Send(kKeyDown);  // keys the protocol leaves as they were
  session.Settle();
  session.Send("\x1b[27u");
  EXPECT_EQ(session.WaitForExit(), 0);
  const std::string& raw = session.RawOutput();
  EXPECT_EQ(Count(raw, kPop), 1u);
  EXPECT_GT(raw.find(kPop), raw.find(kPush));
  ExpectTerminalAsFound(session);
}

TEST(TerminalAnswersE2e, ProtocolCtrlCEndsWith255AndPopsTheFlags) {
  PtySession session(Viewer());
  WaitForFirstFrame(session);
  session.Send("\x1b[?0u");
  ASSERT_TRUE(session.WaitUntil([&] { return Count(session.RawOutput(), kPush) == 1; }));
  session.Send("\x1b[99;5u");
  EXPECT_EQ(session.WaitForExit(), 255);
  EXPECT_EQ(Count(session.RawOutput(), kPop), 1u);
  ExpectTerminalAsFound(session);
}

TEST(TerminalAnswersE2e, ProtocolCtrlZPopsAndResumePushesAgain) {
  SessionOptions options = Viewer();
  options.job_control = true;
  PtySession session(options);
  WaitForFirstFrame(session);
  session.Send("\x1b[?0u");
  ASSERT_TRUE(session.WaitUntil([&] { return Count(session.RawOutput(), kPush) == 1; }));
  session.Send("\x1b[122;5u");
  ASSERT_TRUE(session.WaitForStop());
  session.Drain(100);
  EXPECT_EQ(Count(session.RawOutput(), kPop), 1u);
  ExpectTerminalAsFound(session);
  session.Signal(SIGCONT);
  EXPECT_TRUE(session.WaitUntil(
      [&] { return Count(session.RawOutput(), kPush) == 2 && session.AltScreen(); }));
  session.Settle();
  session.Send("\x1b[27u");
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(Count(session.RawOutput(), kPop), 2u);
}

TEST(TerminalAnswersE2e, ProtocolFlagsArePoppedWhenASignalEndsTheProgram) {
  PtySession session(Viewer());
  WaitForFirstFrame(session);
  session.Send("\x1b[?0u");
  ASSERT_TRUE(session.WaitUntil([&] { return Count(session.RawOutput(), kPush) == 1; }));
  session.Signal(SIGSEGV);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGSEGV);
  EXPECT_EQ(Count(session.RawOutput(), kPop), 1u);
  ExpectTerminalAsFound(session);
}

}  // namespace
}  // namespace e2e
