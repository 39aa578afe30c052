// Printing and export on the built program in a pseudo-terminal: the printer reached through
// NOLVEX_PRINTER (a file standing in for the device, a failing spooler) or, without it, the
// system's spooler (a scheduler of the test's own), exports to files, a full disk and a
// file-size limit. Each test shows its own document, in a copy of the program,
// so that the expected bytes are known exactly; output goes to a private temporary folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal/monotonic_clock.h"
#include "tests/e2e/document_copy.h"
#include "tests/e2e/print_steps.h"
#include "tests/e2e/private_scheduler.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A document allowing the printer and a file: a style pair, a TAB and a menu pick.
constexpr std::string_view kDocument =
    "fPrint test\rLine one\r\x06"
    "Bold\x05 and\tTab\r\x0f"
    "2See here\r";
constexpr std::string_view kExportWithStyles =
    "Line one\r\n\x06"
    "Bold\x05 and        Tab\r\nSee here\r\n";

std::string LineEnds(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\r\n";
  return text;
}

// The whole document on a 66-line page with the Epson codes: the page length, the page
// number at the top, the bold pair as ESC E / ESC F, and the page filled with line ends.
std::string WholeDocumentEscP() {
  return std::string(
             "\x1b"
             "C\x42") +
         std::string(72, ' ') + "1." + LineEnds(6) +
         "Line one\r\n\x1b"
         "EBold\x1b"
         "F and        Tab\r\n" +
         "See here\r\n" + LineEnds(57);
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A long document of short lines allowing a file, its lines as a file export writes them, and
// the printer stream of the whole document at a page length without Epson codes.
struct LongDocument {
  LongDocument() {
    for (int line = 1; line <= 2000; ++line) {
      lines.push_back("Line " + std::to_string(line));
      raw += lines.back() + "\r";
    }
  }
  std::string Export() const {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
  }
  std::string PrinterStream(int page_length) const {
    const std::size_t per_page = static_cast<std::size_t>(page_length - 12);
    std::string bytes = {'\x1b', 'C', static_cast<char>(page_length)};
    for (std::size_t line = 0; line < lines.size(); ++line) {
      if (line % per_page == 0) {
        const std::string page = std::to_string(line / per_page + 1);
        if (line > 0) bytes += "\f";
        bytes += std::string(73 - page.size(), ' ') + page + "." + LineEnds(6);
      }
      bytes += lines[line] + "\r\n";
    }
    const std::size_t last_page = lines.size() % per_page == 0 ? per_page : lines.size() % per_page;
    return bytes + LineEnds(page_length - 6 - static_cast<int>(last_page));
  }
  std::string raw = "fLong document\r";
  std::vector<std::string> lines;
};

// A FIFO the test holds open for reading but does not read until asked: once its buffer (made
// as small as the kernel allows) is full, every write to it waits.
class StuckFifo {
 public:
  explicit StuckFifo(const fs::path& path) {
    if (mkfifo(path.c_str(), 0600) == 0)
      fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0) fcntl(fd_, F_SETPIPE_SZ, 4096);
  }
  ~StuckFifo() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  // Everything that is in it now, or at most `most` bytes of it.
  std::string Drain(std::size_t most = SIZE_MAX) {
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; bytes.size() < most &&
                    (n = read(fd_, buffer, std::min(sizeof buffer, most - bytes.size()))) > 0;)
      bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
  }

 private:
  int fd_ = -1;
};

// The program sleeps in poll(): in a print job, only while its output takes nothing more.
bool WaitsInPoll(pid_t pid) {
  const std::string call = ReadFile("/proc/" + std::to_string(pid) + "/syscall").value_or("");
  const std::string number = call.substr(0, call.find(' '));
  return number == std::to_string(SYS_poll) || number == std::to_string(SYS_ppoll);
}

// The processes the program has started and not yet reaped (zombies included).
std::string Children(pid_t pid) {
  const std::string task = std::to_string(pid);
  return ReadFile("/proc/" + task + "/task/" + task + "/children").value_or("");
}

class PrintE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short, so that a full path fits the 28 characters of the file name field.
    char pattern[] = "/tmp/nvpXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ASSERT_TRUE(copy_.ok());
  }
  void TearDown() override { fs::remove_all(dir_); }

  SessionOptions Viewer(const std::string& printer) const {
    SessionOptions options;
    options.program = copy_.program();
    options.env = {"NOLVEX_PRINTER=" + printer};
    return options;
  }

  static void Answer(PtySession& session, std::string_view question, std::string_view keys) {
    ASSERT_TRUE(e2e::Answer(session, question, keys)) << question;
  }
  static void StartExport(PtySession& session, const std::string& name) {
    ASSERT_TRUE(e2e::StartExport(session, name));
  }
  static void PrintWholeDocument(PtySession& session, std::string_view epson_codes,
                                 std::string_view page_length = "\r") {
    ASSERT_TRUE(e2e::PrintWholeDocument(session, epson_codes, page_length));
  }

  // The hints of columns 9 to 24 show again: every banner, question and message of printing
  // covers them, while the rest of the row keeps the status line's end.
  static bool StatusLineBack(const PtySession& session) {
    return session.RowText(25).find("<P>rint, <F>ind") != std::string::npos;
  }

  // The status line with the line counter: what the key loop shows between commands.
  static bool KeyLoopRow(const PtySession& session, const std::string& counter) {
    const std::string row = session.RowText(25);
    return StatusLineBack(session) && (row.starts_with(" More..") || row.starts_with(" End   ")) &&
           row.ends_with(counter + " ");
  }

  static void QuitNormally(PtySession& session) {
    ASSERT_TRUE(session.WaitUntil([&] { return StatusLineBack(session); }));
    session.Send(kKeyEsc);
    EXPECT_EQ(session.WaitForExit(), 0);
  }

  DocumentCopy copy_{kDocument};
  fs::path dir_;
};

TEST_F(PrintE2e, WholeDocumentToAFilePrinterIsTheExactEscPStream) {
  const fs::path printer = dir_ / "printer";
  PtySession session(Viewer(printer.string()));
  PrintWholeDocument(session, "Y");
  const std::string expected = WholeDocumentEscP();
  EXPECT_TRUE(session.WaitUntil([&] { return ReadFile(printer) == expected; }))
      << testing::PrintToString(ReadFile(printer));
  QuitNormally(session);
}

TEST_F(PrintE2e, ExportToAFile) {
  const fs::path out = dir_ / "out.txt";
  PtySession session(Viewer((dir_ / "printer").string()));
  StartExport(session, out.string());
  EXPECT_TRUE(session.WaitUntil([&] { return ReadFile(out) == kExportWithStyles; }))
      << testing::PrintToString(ReadFile(out));
  QuitNormally(session);
  EXPECT_FALSE(fs::exists(dir_ / "printer"));  // the printer was never opened
}

TEST_F(PrintE2e, ExistingFileAnsweredNoIsUntouchedAndYesIsReplaced) {
  const fs::path out = dir_ / "old.txt";
  WriteFile(out, "the reader's own notes");
  {
    PtySession session(Viewer((dir_ / "printer").string()));
    StartExport(session, out.string());
    Answer(session, "File already exists.  Overwrite ? (Y/N)", "N");
    QuitNormally(session);
    EXPECT_EQ(ReadFile(out), "the reader's own notes");
  }
  {
    PtySession session(Viewer((dir_ / "printer").string()));
    StartExport(session, out.string());
    Answer(session, "File already exists.  Overwrite ? (Y/N)", "Y");
    EXPECT_TRUE(session.WaitUntil([&] { return ReadFile(out) == kExportWithStyles; }));
    QuitNormally(session);
  }
}

TEST_F(PrintE2e, FullDiskSaysOutOfDiskSpaceWithABell) {
  PtySession session(Viewer((dir_ / "printer").string()));
  StartExport(session, "/dev/full");
  Answer(session, "File already exists.  Overwrite ? (Y/N)", "Y");
  EXPECT_TRUE(session.WaitForText("Out of disk space"));
  EXPECT_GE(session.Bells(), 1);
  QuitNormally(session);
}

TEST_F(PrintE2e, FileSizeLimitKeepsWhatWasWritten) {
  constexpr std::size_t kLimit = 20;
  const fs::path out = dir_ / "cut.txt";
  SessionOptions options = Viewer((dir_ / "printer").string());
  options.args = {"--fsize=" + std::to_string(kLimit), options.program};
  options.program = "/usr/bin/prlimit";
  PtySession session(options);
  StartExport(session, out.string());
  EXPECT_TRUE(session.WaitForText("Out of disk space"));
  EXPECT_EQ(ReadFile(out), kExportWithStyles.substr(0, kLimit));
  QuitNormally(session);
}

TEST_F(PrintE2e, SpoolerThatFailsNeitherHangsNorEndsTheProgram) {
  for (const char* spooler : {"|false", "|exit 1"}) {
    SCOPED_TRACE(spooler);
    PtySession session(Viewer(spooler));
    PrintWholeDocument(session, "N");
    EXPECT_TRUE(session.WaitUntil(
        [&] { return StatusLineBack(session) && !session.ScreenContains("Epson"); }));
    QuitNormally(session);
  }
}

TEST_F(PrintE2e, PrinterThatCannotBeOpenedForWritingIsNotReady) {
  fs::create_directory(dir_ / "folder");
  // A device that is not there is missing, also for root, who could make a file in /dev.
  const fs::path missing_device = "/dev/nolvex-absent-" + dir_.filename().string();
  for (const fs::path& printer :
       {dir_ / "no-such-dir" / "printer", dir_ / "folder", missing_device}) {
    SCOPED_TRACE(printer);
    PtySession session(Viewer(printer.string()));
    ASSERT_TRUE(session.WaitForText("<P>rint"));
    session.Send("P");
    Answer(session, "<P>rinter or <F>ile ?", "P");
    Answer(session, "<W>hole manuscript ?", "W");
    EXPECT_TRUE(session.WaitForText("PRINTER NOT READY"));
    EXPECT_GE(session.Bells(), 1);
    QuitNormally(session);
  }
  EXPECT_FALSE(fs::exists(dir_ / "no-such-dir"));
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
  EXPECT_FALSE(fs::exists(missing_device));
}

// The program's own terminal is no printer and no file: the printer's or the file's raw bytes
// would reach it as control codes, under the page the program draws. A spooler runs without
// the terminal, so that a command writing to /dev/tty cannot reach it either.
TEST_F(PrintE2e, OwnTerminalIsNeitherPrinterNorFile) {
  enum class Route { kPrinterDevice, kSpooler, kExport };
  for (const Route route : {Route::kPrinterDevice, Route::kSpooler, Route::kExport}) {
    SCOPED_TRACE(static_cast<int>(route));
    PtySession session(Viewer(route == Route::kSpooler ? "|cat >/dev/tty" : "/dev/tty"));
    if (route == Route::kExport) {
      StartExport(session, "/dev/tty");
      Answer(session, "File already exists.  Overwrite ? (Y/N)", "Y");
      EXPECT_TRUE(session.WaitForText("File not found"));
    } else if (route == Route::kPrinterDevice) {
      ASSERT_TRUE(session.WaitForText("<P>rint"));
      session.Send("P");
      Answer(session, "<P>rinter or <F>ile ?", "P");
      Answer(session, "<W>hole manuscript ?", "W");
      EXPECT_TRUE(session.WaitForText("PRINTER NOT READY"));
    } else {
      PrintWholeDocument(session, "Y");
    }
    QuitNormally(session);
    EXPECT_EQ(session.RawOutput().find("\x1b"
                                       "C\x42"),
              std::string::npos);
    EXPECT_EQ(session.RawOutput().find(kExportWithStyles.substr(0, 14)), std::string::npos);
  }
}

// An output that takes nothing more: Esc ends the job at once, with the status line and the
// line counter back, no message, the Esc consumed, and a prefix of the job's bytes delivered.
// Keys typed before the Esc, more than the key buffer holds, do not keep it out. The spooler
// passes the bytes on to the FIFO, so it too stops taking them.
TEST_F(PrintE2e, EscCancelsAJobWhoseOutputIsStuck) {
  enum class Route { kFile, kDevice, kSpooler };
  const LongDocument document;
  DocumentCopy copy(document.raw);
  ASSERT_TRUE(copy.ok());
  for (const Route route : {Route::kFile, Route::kDevice, Route::kSpooler}) {
    SCOPED_TRACE(static_cast<int>(route));
    const fs::path fifo_path = dir_ / ("fifo" + std::to_string(static_cast<int>(route)));
    StuckFifo fifo(fifo_path);
    ASSERT_TRUE(fifo.ok());
    SessionOptions options =
        Viewer(route == Route::kSpooler ? "|exec cat >" + fifo_path.string() : fifo_path.string());
    options.program = copy.program();
    PtySession session(options);
    if (route == Route::kFile) {
      StartExport(session, fifo_path.string());
      Answer(session, "File already exists.  Overwrite ? (Y/N)", "Y");
      ASSERT_TRUE(session.WaitForText("SENDING TO FILE"));
    } else {
      ASSERT_NO_FATAL_FAILURE(PrintWholeDocument(session, "N", "13\r"));
      ASSERT_TRUE(session.WaitForText("PRINTING (press Esc"));
    }
    session.Send(std::string(100, 'x'));
    session.Send(kKeyEsc);
    EXPECT_TRUE(session.WaitUntil([&] { return KeyLoopRow(session, "  23"); }))
        << session.RowText(25);
    session.Send(kKeyDown);  // the program goes on
    EXPECT_TRUE(session.WaitUntil([&] { return KeyLoopRow(session, "  24"); }))
        << session.RowText(25);
    EXPECT_EQ(session.RawOutput().find("Out of disk space"), std::string::npos);
    QuitNormally(session);
    const std::string delivered = fifo.Drain();
    const std::string whole =
        route == Route::kFile ? document.Export() : document.PrinterStream(13);
    EXPECT_GT(delivered.size(), 0u);
    EXPECT_LT(delivered.size(), whole.size());
    EXPECT_EQ(delivered, whole.substr(0, delivered.size()));
  }
}

// Alt-] while the output is stuck: its scan code is the code of Esc, but it is no Esc, so the
// job goes on to its last byte once the output takes bytes again. The output is let go a
// little at a time, so that the job waits again and again with the key there.
TEST_F(PrintE2e, AltRightBracketDoesNotCancelAStuckJob) {
  const LongDocument document;
  DocumentCopy copy(document.raw);
  ASSERT_TRUE(copy.ok());
  const fs::path fifo_path = dir_ / "fifo";
  StuckFifo fifo(fifo_path);
  ASSERT_TRUE(fifo.ok());
  SessionOptions options = Viewer(fifo_path.string());
  options.program = copy.program();
  PtySession session(options);
  ASSERT_NO_FATAL_FAILURE(PrintWholeDocument(session, "N"));
  ASSERT_TRUE(session.WaitForText("PRINTING (press Esc"));
  ASSERT_TRUE(session.WaitUntil([&] { return WaitsInPoll(session.Pid()); }));
  session.Send("\x1b]");  // Alt-], as xterm sends it
  // A wait whose condition holds at once reads nothing of the screen: the screen is read at
  // each turn, else a job that ended while the program sat in poll would never be seen to.
  std::string delivered;
  const long deadline = terminal::NowMs() + 60000;
  for (session.CatchUp(); !KeyLoopRow(session, "  23"); session.CatchUp()) {
    ASSERT_LT(terminal::NowMs(), deadline) << session.RowText(25);
    ASSERT_TRUE(session.WaitUntil(
        [&] { return WaitsInPoll(session.Pid()) || KeyLoopRow(session, "  23"); }));
    delivered += fifo.Drain(2048);
  }
  delivered += fifo.Drain();
  EXPECT_EQ(delivered, document.PrinterStream(66));
  QuitNormally(session);
}

// A spooler that goes on after its input ended (here: until the test lets it go) holds up
// nothing: the status line is back at once, and the command is reaped once it ends.
TEST_F(PrintE2e, SpoolerThatKeepsRunningIsNotWaitedFor) {
  const fs::path go = dir_ / "go";
  PtySession session(Viewer("|while [ ! -e " + go.string() + " ]; do sleep 0.05; done"));
  ASSERT_TRUE(session.WaitForText("<P>rint"));
  session.Send("P");
  Answer(session, "<P>rinter or <F>ile ?", "P");
  Answer(session, "<S>creen only or <W>hole manuscript ?", "S");
  Answer(session, "Send standard Epson printer codes ? (Y/N)", "N");
  EXPECT_TRUE(session.WaitUntil([&] { return KeyLoopRow(session, "  23"); }))
      << session.RowText(25);
  EXPECT_NE(Children(session.Pid()), "");  // the spooler still runs
  WriteFile(go, "");
  EXPECT_TRUE(session.WaitUntil([&] { return Children(session.Pid()).empty(); }));
  QuitNormally(session);
}

// Without NOLVEX_PRINTER the printer is the spooler's default destination while its scheduler
// runs: here a private scheduler, named to the program only by the client's own settings.
class DefaultSpoolerE2e : public PrintE2e {
 protected:
  void SetUp() override {
    PrintE2e::SetUp();
    const std::string unavailable = PrivateScheduler::Unavailable();
    if (!unavailable.empty()) GTEST_SKIP() << "No private print scheduler: " << unavailable;
    // With the scheduler stopped, the program's next choice would be this device.
    if (access("/dev/lp0", F_OK) == 0)
      GTEST_SKIP() << "No private print scheduler: /dev/lp0 exists here";
    ASSERT_TRUE(scheduler_.Start()) << scheduler_.Log();
  }
  void TearDown() override {
    scheduler_.Stop();
    PrintE2e::TearDown();
  }

  SessionOptions DefaultViewer() const {
    SessionOptions options;
    options.program = copy_.program();
    options.env = scheduler_.ClientEnvironment();
    return options;
  }

  PrivateScheduler scheduler_;
};

TEST_F(DefaultSpoolerE2e, JobReachesTheQueueExactlyAndAStoppedSchedulerIsNotReady) {
  constexpr int kSpoolDeadlineMs = 60000;  // the job passes through the scheduler and a backend
  const std::string captured = scheduler_.CapturePath();
  const std::string expected = WholeDocumentEscP();
  PtySession session(DefaultViewer());
  ASSERT_NO_FATAL_FAILURE(PrintWholeDocument(session, "Y"));
  EXPECT_TRUE(session.WaitUntil([&] { return ReadFile(captured) == expected; }, kSpoolDeadlineMs))
      << testing::PrintToString(ReadFile(captured)) << "\n"
      << scheduler_.Log();
  ASSERT_TRUE(session.WaitUntil([&] { return StatusLineBack(session); }));

  scheduler_.Stop();
  session.Send("P");
  Answer(session, "<P>rinter or <F>ile ?", "P");
  Answer(session, "<W>hole manuscript ?", "W");
  EXPECT_TRUE(session.WaitForText("PRINTER NOT READY"));
  QuitNormally(session);
  EXPECT_EQ(ReadFile(captured), expected);
}

// With the scheduler running but no default destination, lp refuses every job: the printer
// is not ready, rather than a job that seems to print and never reaches a queue.
TEST_F(DefaultSpoolerE2e, SchedulerWithoutADefaultDestinationIsNotReady) {
  SessionOptions options = DefaultViewer();
  std::erase_if(options.env,
                [](const std::string& setting) { return setting.starts_with("LPDEST="); });
  PtySession session(options);
  ASSERT_TRUE(session.WaitForText("<P>rint"));
  session.Send("P");
  Answer(session, "<P>rinter or <F>ile ?", "P");
  Answer(session, "<W>hole manuscript ?", "W");
  EXPECT_TRUE(session.WaitForText("PRINTER NOT READY")) << session.RowText(25);
  QuitNormally(session);
}

}  // namespace
}  // namespace e2e
