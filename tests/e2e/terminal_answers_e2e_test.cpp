// The built program and a terminal that answers its start-up questions: the frames that could
// show half-drawn wrapped in the synchronized update only where the terminal has it, and the
// update ended even by a way out
// taken in the middle of a frame; the kitty keyboard protocol pushed only
// where the terminal speaks it and popped again on every way out, Esc, Ctrl-C and Ctrl-Z in
// that protocol's form.
#include <signal.h>
#include <sys/syscall.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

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
  ASSERT_TRUE(session.WaitUntilIdle());
}

// The system call the program is blocked in, as the kernel names it: its number, then its
// arguments; "running" while it runs.
std::vector<std::string> BlockedIn(const PtySession& session) {
  std::ifstream file("/proc/" + std::to_string(session.Pid()) + "/syscall");
  std::vector<std::string> call;
  for (std::string word; file >> word;) call.push_back(word);
  return call;
}

// The signal is no longer pending for the program: its handler has taken it.
bool WaitUntilTaken(const PtySession& session, int signal_number) {
  const unsigned long bit = 1UL << (signal_number - 1);
  for (int look = 0; look < 1000; ++look) {
    std::ifstream status("/proc/" + std::to_string(session.Pid()) + "/status");
    unsigned long pending = 0;
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0)
        pending |= std::stoul(line.substr(7), nullptr, 16);
    }
    if ((pending & bit) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Pages back and forth, none of the frames read here, until the program blocks writing one:
// in write() itself, or in the poll() on the output alone, for a good many looks in a row.
// False when it never does.
bool BlockWhileWritingAFrame(PtySession& session) {
  const std::string write_call = std::to_string(SYS_write), poll_call = std::to_string(SYS_poll);
  int blocked_looks = 0;
  for (int key = 0; key < 200; ++key) {
    const long blocked_before = session.TimesBlocked();
    session.Send(key % 2 == 0 ? kKeyPgDn : kKeyPgUp);
    for (int look = 0; look < 200; ++look) {
      const std::vector<std::string> call = BlockedIn(session);
      const bool writing = (!call.empty() && call[0] == write_call) ||
                           (call.size() > 2 && call[0] == poll_call && call[2] == "0x1");
      blocked_looks = writing ? blocked_looks + 1 : 0;
      if (blocked_looks == 10) return true;
      // The key taken and its frame written: the program waits for the next one.
      if (!writing && session.TimesBlocked() > blocked_before && session.WaitsForInput()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return false;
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
  ASSERT_TRUE(session.WaitUntilIdle());
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(Count(session.RawOutput(), kBeginFrame), 0u);
  EXPECT_EQ(Count(session.RawOutput(), kPush), 0u);
  EXPECT_EQ(Count(session.RawOutput(), kPop), 0u);
}

// Once the terminal has the mode, a frame that could show half-drawn (a page of new text on a
// big terminal) is wrapped; a line's scroll, which comes in one piece, is not.
TEST(TerminalAnswersE2e, LargeFramesAreWrappedOnceTheTerminalHasTheMode) {
  SessionOptions options = Viewer();
  options.rows = 60;
  options.columns = 100;
  PtySession session(options);
  WaitForFirstFrame(session);
  session.Send("\x1b[?2026;2$y");
  session.Send(kKeyDown);
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_EQ(Count(session.RawOutput(), kBeginFrame), 0u);
  const std::size_t before_page = session.RawOutput().size();
  session.Send(kKeyPgDn);
  // On a loaded machine the frame may come later than a quiet spell of the settling.
  ASSERT_TRUE(session.WaitUntil(
      [&] { return session.RawOutput().find(kBeginFrame) != std::string::npos; }));
  ASSERT_TRUE(session.WaitUntilIdle());
  const std::string& raw = session.RawOutput();
  const std::size_t begin = raw.rfind(kBeginFrame);
  ASSERT_EQ(begin, before_page);                                         // the frame's first bytes
  EXPECT_EQ(raw.find(kEndFrame, begin), raw.size() - kEndFrame.size());  // and its last
  EXPECT_EQ(Count(raw, kBeginFrame), Count(raw, kEndFrame));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
  ExpectTerminalAsFound(session);
}

// A second request to end while a frame's write is blocked (the terminal reads nothing) ends
// the program from the signal handler, in the middle of that frame: the synchronized update
// it began is ended with the rest of the terminal's state.
TEST(TerminalAnswersE2e, ASecondRequestToEndMidFrameEndsTheSynchronizedUpdate) {
  for (const auto& [first, second] : {std::pair{SIGHUP, SIGTERM}, std::pair{SIGTERM, SIGTERM}}) {
    SessionOptions options = Viewer();
    options.rows = 120;
    options.columns = 100;
    PtySession session(options);
    WaitForFirstFrame(session);
    session.Send("\x1b[?2026;2$y");
    session.Send(kKeyPgDn);  // a page: a frame large enough to be wrapped
    ASSERT_TRUE(session.WaitUntil(
        [&] { return session.RawOutput().find(kBeginFrame) != std::string::npos; }));
    ASSERT_TRUE(session.WaitUntilIdle());
    // The terminal takes nothing more, so that a frame's write blocks, however small frames
    // are, and the first signal cannot let that frame go on to its end.
    session.HoldOutput(true);
    ASSERT_TRUE(BlockWhileWritingAFrame(session));
    session.Signal(first);
    ASSERT_TRUE(WaitUntilTaken(session, first));
    session.Signal(second);
    session.HoldOutput(false);
    EXPECT_EQ(session.WaitForExit(), 128 + second);
    const std::string& raw = session.RawOutput();
    const std::size_t last_frame = raw.rfind(kBeginFrame);
    ASSERT_NE(last_frame, std::string::npos);
    EXPECT_NE(raw.find(kEndFrame, last_frame), std::string::npos) << first;
    ExpectTerminalAsFound(session);
  }
}

TEST(TerminalAnswersE2e, ProtocolEscEndsAtOnceAndPopsTheFlags) {
  PtySession session(Viewer());
  WaitForFirstFrame(session);
  session.Send("\x1b[?0u");
  ASSERT_TRUE(session.WaitUntil([&] { return Count(session.RawOutput(), kPush) == 1; }));
  session.Send(kKeyDown);  // keys the protocol leaves as they were
  ASSERT_TRUE(session.WaitUntilIdle());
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
  EXPECT_EQ(Count(session.RawOutput(), kPop), 1u);
  ExpectTerminalAsFound(session);
  session.Signal(SIGCONT);
  EXPECT_TRUE(session.WaitUntil(
      [&] { return Count(session.RawOutput(), kPush) == 2 && session.AltScreen(); }));
  ASSERT_TRUE(session.WaitUntilIdle());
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
