// The print command from the key loop: the questions on the bottom row, the page-length field,
// the screen's range, the printer check, the file path, the banners while output runs, the
// settings each job leaves, and the bytes that reach the printer or the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/key_codes.h"
#include "print/print_dialog.h"
#include "tests/support/print_stream.h"
#include "tests/support/program_run.h"
#include "tests/support/viewer_bench.h"
#include "viewer/line_table.h"
#include "viewer/viewer_state.h"

namespace {

using testing_support::LineEnds;
using testing_support::Lines;
using testing_support::MakeImage;
using testing_support::NumberedLines;
using testing_support::PageHeader;
using testing_support::RunProgram;
using testing_support::TestMachine;

using platform::keys::kDel, platform::keys::kDown, platform::keys::kEnd, platform::keys::kPgDn;

// Counts the reads of the printer's status.
class StatusCountingMachine : public TestMachine {
 public:
  uint8_t PrinterStatus() override {
    ++status_reads;
    return TestMachine::PrinterStatus();
  }
  int status_reads = 0;
};

int Count(const TestMachine& machine, const std::string& kind) {
  int count = 0;
  for (const auto& event : machine.events) count += event.kind == kind;
  return count;
}

// The text of the last two-second message, trimmed of the row behind it.
std::string LastMessage(const TestMachine& machine, std::size_t length) {
  for (auto it = machine.events.rbegin(); it != machine.events.rend(); ++it) {
    if (it->kind == "delay") return it->text.substr(0, length);
  }
  return {};
}

// A job of one page: the page length, the header, the lines, and line ends up to the top of
// the next form of that length.
std::string PrinterJob(uint8_t page_length, const std::string& body, int lines) {
  const int used = (6 + lines) % page_length;
  return std::string(
             "\x1b"
             "C") +
         static_cast<char>(page_length) + PageHeader(1) + body +
         LineEnds(used == 0 ? 0 : page_length - used);
}

// The bottom row of the document's first screen, before any key.
std::string FirstStatusRow(const std::vector<uint8_t>& image) {
  TestMachine machine;
  RunProgram(machine, image);
  return machine.RowText(25);
}

// The document lines on the text rows, as the printer receives them.
std::string TrimmedRow(const TestMachine& machine, int row) {
  std::string line = machine.RowText(row);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::string ScreenLines(const TestMachine& machine) {
  std::string text;
  for (int row = 2; row < machine.Rows(); ++row) text += TrimmedRow(machine, row) + "\r\n";
  return text;
}

// Keeps the start of the bottom row as it stood at each write to the output, once for each
// change, to show what the reader sees while the bytes go out.
class BottomRowMachine : public TestMachine {
 public:
  platform::OutputResult WriteOutput(const uint8_t* bytes, std::size_t count) override {
    const std::string row = Text(1, Rows(), 34);
    if (rows_seen.empty() || rows_seen.back() != row) rows_seen.push_back(row);
    return TestMachine::WriteOutput(bytes, count);
  }
  std::vector<std::string> rows_seen;
};

TEST(PrintDialog, PrinterOnlyDocumentPrintsWholeWithoutDestinationQuestion) {
  TestMachine machine;
  machine.Type("pW\rnn");  // range, page length kept at 66, no pause, no Epson codes
  const auto image = MakeImage("pManual\rLine one\rLine two\r");
  RunProgram(machine, image);
  EXPECT_EQ(machine.printer_output, PrinterJob(66, "Line one\r\nLine two\r\n", 2));
  EXPECT_EQ(Count(machine, "open"), 1);
  EXPECT_EQ(machine.events.back().kind, "close");
  EXPECT_EQ(machine.RowText(25), FirstStatusRow(image));
}

TEST(PrintDialog, QuestionsAreWrittenFromColumnOneInThePromptColours) {
  struct Case {
    const char* keys;
    std::string prompt;
  };
  const Case cases[] = {
      {"P", "Send to <P>rinter or <F>ile ? "},
      {"PP", "<S>creen only or <W>hole manuscript ? "},
      {"PPW", "Printing page length:  66   "},
      {"PPW\r", "Pause after each page ? (Y/N) "},
      {"PPW\rN", "Send standard Epson printer codes ? (Y/N) "},
      {"PF", "<S>creen only or <W>hole manuscript ? "},
      {"PFW", "Send special style characters to file ? (Y/N) "},
      {"PFWN", "Send to file: OUTFILE" + std::string(21, ' ')},
  };
  const auto image = MakeImage(NumberedLines(30, "fT"));
  const std::string status = FirstStatusRow(image);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestMachine machine;
    machine.Type(c.keys);
    RunProgram(machine, image);
    EXPECT_EQ(machine.Text(1, 25, static_cast<int>(c.prompt.size())), c.prompt);
    EXPECT_EQ(machine.AttrAt(1, 25), 0x1E);
  }
  // The first question covers only its own cells: the first screen's row stays behind it.
  TestMachine machine;
  machine.Type("P");
  RunProgram(machine, image);
  EXPECT_EQ(machine.RowText(25).substr(30), status.substr(30));
}

TEST(PrintDialog, CtrlBreakDuringOutputStillClosesTheFile) {
  TestMachine machine;
  machine.Type("PFWN\r");
  machine.Break();
  const auto result = RunProgram(machine, MakeImage(NumberedLines(30, "fT")));
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_FALSE(machine.output_open);
  EXPECT_EQ(Count(machine, "open"), 1);
  EXPECT_EQ(Count(machine, "close"), 1);
}

TEST(PrintDialog, PageLengthAnswersThatAreAccepted) {
  struct Case {
    std::string keys;
    uint8_t page_length;
  };
  const Case cases[] = {{"66", 66}, {" 72", 72}, {"$42", 66}, {"13", 13}, {"199", 199}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestMachine machine;
    machine.Type("PW" + c.keys + "\rNN");
    RunProgram(machine, MakeImage(NumberedLines(3, "pT")));
    ASSERT_GE(machine.printer_output.size(), 3u);
    EXPECT_EQ(machine.printer_output.substr(0, 3), std::string("\x1b"
                                                               "C") +
                                                       static_cast<char>(c.page_length));
  }
}

TEST(PrintDialog, PageLengthAnswersThatAreOfferedAgain) {
  struct Case {
    std::string keys;
    std::string field;  // what the field shows when it is offered again
  };
  const Case cases[] = {{"12", "12   "},  {"200", "200  "}, {"abc", "66   "}, {"\b\b", "66   "},
                        {"72 ", "66   "}, {"300", "44   "}, {"-1", "255  "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestMachine machine;
    machine.Type("PW" + c.keys + "\r");
    RunProgram(machine, MakeImage(NumberedLines(3, "pT")));
    EXPECT_EQ(machine.Text(1, 25, 23), "Printing page length:  ");
    EXPECT_EQ(machine.Text(24, 25, 5), c.field);
    EXPECT_EQ(Count(machine, "open"), 0);
  }
}

TEST(PrintDialog, EscInThePageLengthFieldKeepsTheLastAnswerForTheNextJob) {
  TestMachine machine;
  // "5" is refused and stays; Esc ends the job; the screen-only job uses 5 without asking.
  machine.Type("PW5\r\x1bPSN");
  RunProgram(machine, MakeImage(NumberedLines(30, "pT")));
  EXPECT_EQ(machine.printer_output, PrinterJob(5, ScreenLines(machine), 23));
  EXPECT_EQ(Count(machine, "open"), 1);
}

TEST(PrintDialog, ScreenOnlyCoversTheLinesOnTheScreen) {
  struct Case {
    const char* name;
    int rows;
    std::vector<uint8_t> moves;
    const char* bottom_row;
  };
  const Case cases[] = {{"top", 25, {}, "Line 23"},
                        {"middle", 25, {kPgDn, kDown}, nullptr},
                        {"end", 25, {kEnd}, "Line 100"},
                        {"middle of 43 rows", 43, {kPgDn, kDown}, nullptr},
                        {"end of 50 rows", 50, {kEnd}, "Line 100"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine machine(c.rows);
    for (uint8_t scan : c.moves) machine.Extended(scan);
    machine.Type("PSN");
    RunProgram(machine, MakeImage(NumberedLines(100, "pT")));
    if (c.bottom_row) {
      EXPECT_EQ(TrimmedRow(machine, c.rows - 1), c.bottom_row);
    }
    EXPECT_EQ(machine.printer_output, PrinterJob(66, ScreenLines(machine), c.rows - 2));
  }
}

TEST(PrintDialog, ScreenOnlyOnAShortDocumentCoversTheWholeText) {
  TestMachine machine;
  machine.Type("PSY");
  RunProgram(machine, MakeImage(Lines({"pT", "one", "\x06two\x05", "three"})));
  EXPECT_EQ(machine.printer_output, PrinterJob(66,
                                               "one\r\n\x1b"
                                               "Etwo\x1b"
                                               "F\r\nthree\r\n",
                                               3));
}

TEST(PrintDialog, BannerStandsOnTheBottomRowWhileTheBytesGoOut) {
  const std::string printing = "  PRINTING (press Esc to cancel)  ";
  const auto image = MakeImage(Lines({"fT", "a", "b", "c"}));
  {
    BottomRowMachine machine;
    machine.Type("PFWN\r");
    RunProgram(machine, image);
    ASSERT_EQ(machine.rows_seen.size(), 1u);
    EXPECT_EQ(machine.rows_seen[0].substr(0, 18), "  SENDING TO FILE ");
    // The banner covers only its own cells: the status line stays behind it.
    EXPECT_EQ(machine.rows_seen[0].substr(18), FirstStatusRow(image).substr(18, 16));
  }
  {
    // One line a page, and Yes at each pause: the banner is back before the next page.
    BottomRowMachine machine;
    machine.Type("PPW13\rYN");
    const std::size_t page = PageHeader(1).size() + 4;  // header, a line, CR LF, form feed
    machine.TypeAfterOutput(3 + page, "Y");
    machine.TypeAfterOutput(3 + 2 * page, "Y");
    RunProgram(machine, image);
    EXPECT_EQ(machine.rows_seen, std::vector<std::string>{printing});
    EXPECT_EQ(machine.printer_output, std::string("\x1b"
                                                  "C\x0d") +
                                          PageHeader(1) + "a\r\n\f" + PageHeader(2) + "b\r\n\f" +
                                          PageHeader(3) + "c\r\n" + LineEnds(6));
  }
}

TEST(PrintDialog, SettingsKeepTheAnswersGivenBeforeTheJobEnded) {
  struct Case {
    const char* keys;
    viewer::PrintSettings before;
    viewer::PrintSettings after;
  };
  const Case cases[] = {
      // Esc in the range question keeps the new destination.
      {"F\x1b", {false, true, false, false}, {true, true, false, false}},
      // Esc in the name field keeps the range and the style answer; Epson codes untouched.
      {"FSN\x1b", {false, false, false, true}, {true, true, false, false}},
      // A printer job sets the Epson answer and leaves the file's style answer alone.
      {"PSY", {true, false, false, false}, {false, true, true, false}},
  };
  const auto image = MakeImage(Lines({"fT", "a"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    testing_support::ViewerBench bench(image);
    bench.globals.Print = c.before;
    bench.machine.Type(c.keys);
    print::PrintJob(bench.state);
    EXPECT_EQ(bench.globals.Print.ToFile, c.after.ToFile);
    EXPECT_EQ(bench.globals.Print.ScreenOnly, c.after.ScreenOnly);
    EXPECT_EQ(bench.globals.Print.EpsonCodes, c.after.EpsonCodes);
    EXPECT_EQ(bench.globals.Print.StyleToFile, c.after.StyleToFile);
    EXPECT_FALSE(bench.machine.KeyAvailable());
  }
}

TEST(PrintDialog, FileNeverConsultsThePrinter) {
  StatusCountingMachine machine;
  machine.printer_status = 0;  // nothing attached
  machine.Type("PFWN\r");
  RunProgram(machine, MakeImage(Lines({"fT", "One\tTab", "\x03Two\x04"})));
  EXPECT_EQ(machine.status_reads, 0);
  EXPECT_EQ(machine.files["OUTFILE"], "One        Tab\r\nTwo\r\n");
  EXPECT_TRUE(machine.printer_output.empty());
  EXPECT_FALSE(machine.output_open);
}

TEST(PrintDialog, FileNameIsUsedAsTypedAndStyleBytesKeptOnRequest) {
  TestMachine machine;
  machine.Type("PFSYnotes\r");
  RunProgram(machine, MakeImage(Lines({"fT", "\x03Two\x04"})));
  ASSERT_EQ(machine.files.count("notes"), 1u);
  EXPECT_EQ(machine.files["notes"], "\x03Two\x04\r\n");
  EXPECT_EQ(machine.files.size(), 1u);
}

TEST(PrintDialog, PrinterNotReady) {
  for (const char* document : {"pT\rx\r", "fT\rx\r"}) {
    SCOPED_TRACE(document);
    StatusCountingMachine machine;
    machine.printer_status = 0x10;  // busy
    machine.Type(std::string(document)[0] == 'f' ? "PPW" : "PW");
    RunProgram(machine, MakeImage(document));
    EXPECT_EQ(machine.status_reads, 1);
    EXPECT_EQ(Count(machine, "beep"), 1);
    EXPECT_EQ(LastMessage(machine, 24), "   PRINTER NOT READY    ");
    // The bell comes first, then the message.
    const auto beep = std::find_if(machine.events.begin(), machine.events.end(),
                                   [](const auto& event) { return event.kind == "beep"; });
    ASSERT_NE(beep + 1, machine.events.end());
    EXPECT_EQ((beep + 1)->kind, "delay");
    EXPECT_EQ(Count(machine, "open"), 0);
  }
}

TEST(PrintDialog, PrinterThatCannotBeOpenedAfterAllIsNotReady) {
  TestMachine machine;
  machine.uncreatable = {"LPT1"};
  machine.Type("PW\rnn");
  RunProgram(machine, MakeImage(NumberedLines(5, "pT")));
  EXPECT_EQ(Count(machine, "beep"), 1);
  EXPECT_EQ(LastMessage(machine, 24), "   PRINTER NOT READY    ");
  EXPECT_EQ(machine.printer_output, "");
}

// An export whose output got stuck and was given up for the reader's Esc: the key loop goes
// on (the Esc does not end the program), and no disk message is shown.
TEST(PrintDialog, EscWhileTheOutputIsStuckCancelsOnlyTheJob) {
  TestMachine machine;
  machine.output_gives_up_at = 10;
  machine.Type("PFWN\r");
  machine.TypeAfterOutput(10, std::string("\x1b\0P", 3));  // Esc, then Down (scan code 80)
  const auto result = RunProgram(machine, MakeImage(NumberedLines(40, "fT")));
  EXPECT_FALSE(result.exit_code);
  EXPECT_EQ(machine.files["OUTFILE"], "Line 1\r\nLi");
  EXPECT_EQ(Count(machine, "delay"), 0);
  EXPECT_EQ(testing_support::Counter(machine), 24);
}

TEST(PrintDialog, ExistingFileWithNoIsUntouchedAndWithYesIsReplaced) {
  {
    TestMachine machine;
    machine.files["OUTFILE"] = "keep me";
    machine.Type("PFWN\rN");
    const auto image = MakeImage(Lines({"fT", "new"}));
    RunProgram(machine, image);
    EXPECT_EQ(machine.files["OUTFILE"], "keep me");
    EXPECT_EQ(Count(machine, "open"), 0);
    EXPECT_EQ(machine.RowText(25), FirstStatusRow(image));
  }
  {
    TestMachine machine;
    machine.files["OUTFILE"] = "replace me, I am longer";
    machine.Type("PFWN\rY");
    RunProgram(machine, MakeImage(Lines({"fT", "new"})));
    EXPECT_EQ(machine.files["OUTFILE"], "new\r\n");
  }
}

TEST(PrintDialog, FileThatCannotBeCreated) {
  TestMachine machine;
  machine.uncreatable = {"OUTFILE"};
  machine.Type("PFWN\r");
  RunProgram(machine, MakeImage(Lines({"fT", "new"})));
  EXPECT_EQ(LastMessage(machine, 15), "File not found ");
  EXPECT_EQ(Count(machine, "beep"), 0);
  EXPECT_EQ(Count(machine, "open"), 0);
}

TEST(PrintDialog, FailedWriteKeepsWhatWasWritten) {
  TestMachine machine;
  machine.file_write_limit = 10;
  machine.Type("PFWN\r");
  RunProgram(machine, MakeImage(NumberedLines(5, "fT")));
  EXPECT_EQ(machine.files["OUTFILE"], "Line 1\r\nLi");
  EXPECT_EQ(Count(machine, "beep"), 1);
  EXPECT_EQ(LastMessage(machine, 18), "Out of disk space ");
  EXPECT_EQ(machine.events.back().kind, "close");
  EXPECT_FALSE(machine.output_open);
}

TEST(PrintDialog, EscAtAnyQuestionOpensNothing) {
  for (const char* keys : {"P\x1b", "PF\x1b", "PFWN\x1b", "PPW\x1b"}) {
    SCOPED_TRACE(keys);
    TestMachine machine;
    machine.Type(keys);
    const auto image = MakeImage(NumberedLines(5, "fT"));
    RunProgram(machine, image);
    EXPECT_EQ(Count(machine, "open"), 0);
    EXPECT_TRUE(machine.files.empty());
    EXPECT_EQ(machine.RowText(25), FirstStatusRow(image));
  }
}

TEST(PrintDialog, ExtendedKeysAreNotTakenForLetters) {
  TestMachine machine;
  machine.Type("P");
  machine.Extended(kDown);  // scan code 80, the code of "P"
  machine.Type("F");
  machine.Extended(kDel);  // scan code 83, the code of "S"
  machine.Type("WN\r");
  RunProgram(machine, MakeImage(NumberedLines(2, "fT")));
  EXPECT_EQ(machine.files["OUTFILE"], "Line 1\r\nLine 2\r\n");
}

TEST(PrintDialog, NoPrintingOfferedWithoutAPrintingTitle) {
  TestMachine machine;
  machine.Type("P");
  const auto image = MakeImage(NumberedLines(5, "#T"));
  RunProgram(machine, image);
  EXPECT_EQ(Count(machine, "open"), 0);
  EXPECT_EQ(machine.RowText(25), FirstStatusRow(image));
}

TEST(PrinterReady, OnlyNotBusySelectedWithoutPaperOutOrErrorIsReady) {
  struct Case {
    uint8_t status;
    bool ready;
  };
  const Case cases[] = {
      {0x90, true},   // not busy, selected
      {0xD7, true},   // acknowledge and the low bits do not count
      {0x10, false},  // busy
      {0x80, false},  // not selected
      {0xB0, false},  // out of paper
      {0x98, false},  // I/O error
      {0x00, false},  // no printer answering
      {0xFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    TestMachine machine;
    machine.printer_status = c.status;
    EXPECT_EQ(print::PrinterReady(machine), c.ready);
  }
}

}  // namespace
