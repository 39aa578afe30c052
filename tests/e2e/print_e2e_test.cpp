// Printing and export on the built program in a pseudo-terminal: the printer reached through
// NOLVEX_PRINTER (a file standing in for the device, a failing spooler) or, without it, the
// system's spooler (a scheduler of the test's own), exports to files, a full disk and a
// file-size limit. Each test shows its own document, in a copy of the program,
// so that the expected bytes are known exactly; output goes to a private temporary folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/e2e/document_copy.h"
#include "tests/e2e/private_scheduler.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A document allowing the printer and a file: a style pair, a TAB and a menu pick.
constexpr std::string_view kDocument =
    "fPrint test\rLine one\r\x06" "Bold\x05 and\tTab\r\x0f" "2See here\r";
constexpr std::string_view kExportWithStyles =
    "Line one\r\n\x06" "Bold\x05 and        Tab\r\nSee here\r\n";

std::string LineEnds(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\r\n";
  return text;
}

// The whole document on a 66-line page with the Epson codes: the page length, the page
// number at the top, the bold pair as ESC E / ESC F, and the page filled with line ends.
std::string WholeDocumentEscP() {
  return std::string("\x1b" "C\x42") + std::string(72, ' ') + "1." + LineEnds(6) +
         "Line one\r\n\x1b" "EBold\x1b" "F and        Tab\r\n" + "See here\r\n" + LineEnds(57);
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

  // Answers one question once it is on the screen.
  static void Answer(PtySession& session, std::string_view question, std::string_view keys) {
    ASSERT_TRUE(session.WaitForText(question)) << question;
    session.Send(keys);
  }

  // P, the file destination, the whole text, style bytes kept, and the name typed.
  static void StartExport(PtySession& session, const std::string& name) {
    ASSERT_TRUE(session.WaitForText("<P>rint"));
    session.Send("P");
    Answer(session, "<P>rinter or <F>ile ?", "F");
    Answer(session, "<W>hole manuscript ?", "W");
    Answer(session, "Send special style characters to file ? (Y/N)", "Y");
    Answer(session, "Send to file: OUTFILE", name + "\r");
  }

  // P, the printer, the whole text, the page length kept, no pause, and the Epson codes
  // answered with epson_codes.
  static void PrintWholeDocument(PtySession& session, std::string_view epson_codes) {
    ASSERT_TRUE(session.WaitForText("<P>rint"));
    session.Send("P");
    Answer(session, "<P>rinter or <F>ile ?", "P");
    Answer(session, "<W>hole manuscript ?", "W");
    Answer(session, "Printing page length:  66", "\r");
    Answer(session, "Pause after each page ? (Y/N)", "N");
    Answer(session, "Send standard Epson printer codes ? (Y/N)", epson_codes);
  }

  // The hints of columns 9 to 24 show again: every banner, question and message of printing
  // covers them, while the rest of the row keeps the status line's end.
  static bool StatusLineBack(const PtySession& session) {
    return session.RowText(25).find("<P>rint, <F>ind") != std::string::npos;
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

TEST_F(PrintE2e, PrinterThatCannotBeReachedIsNotReady) {
  PtySession session(Viewer((dir_ / "no-such-dir" / "printer").string()));
  ASSERT_TRUE(session.WaitForText("<P>rint"));
  session.Send("P");
  Answer(session, "<P>rinter or <F>ile ?", "P");
  Answer(session, "<W>hole manuscript ?", "W");
  EXPECT_TRUE(session.WaitForText("PRINTER NOT READY"));
  EXPECT_GE(session.Bells(), 1);
  QuitNormally(session);
  EXPECT_FALSE(fs::exists(dir_ / "no-such-dir"));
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
    if (access("/dev/lp0", F_OK) == 0) GTEST_SKIP() << "No private print scheduler: /dev/lp0 exists here";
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
      << testing::PrintToString(ReadFile(captured)) << "\n" << scheduler_.Log();
  ASSERT_TRUE(session.WaitUntil([&] { return StatusLineBack(session); }));

  scheduler_.Stop();
  session.Send("P");
  Answer(session, "<P>rinter or <F>ile ?", "P");
  Answer(session, "<W>hole manuscript ?", "W");
  EXPECT_TRUE(session.WaitForText("PRINTER NOT READY"));
  QuitNormally(session);
  EXPECT_EQ(ReadFile(captured), expected);
}

}  // namespace
}  // namespace e2e
