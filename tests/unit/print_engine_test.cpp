// The print engine's output phase, byte for byte: page headers, page breaks, the last page's
// fill, printer codes, marker skip, file translation, cancelling and write failures. Output goes
// to a sink in memory; the test machine only gives the keys and the screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/console.h"
#include "print/print_engine.h"
#include "tests/support/print_stream.h"
#include "tests/support/program_run.h"
#include "tests/support/viewer_bench.h"
#include "viewer/line_table.h"

namespace {

using testing_support::MakeImage;
using testing_support::TestMachine;

class MemorySink : public print::ByteSink {
 public:
  platform::OutputResult Write(const uint8_t* bytes, std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) {
      if (limit && bytes_.size() >= *limit) return platform::OutputResult::kFailed;
      bytes_.push_back(static_cast<char>(bytes[i]));
    }
    return platform::OutputResult::kWritten;
  }
  void Close() override { ++closes; }

  const std::string& bytes() const { return bytes_; }
  std::optional<std::size_t> limit;
  int closes = 0;

 private:
  std::string bytes_;
};

std::string CrLf(int count) { return testing_support::LineEnds(count); }
std::string Header(int page) { return testing_support::PageHeader(page); }

// One document on a fresh machine, with the print settings a test chooses.
struct Engine : testing_support::ViewerBench<> {
  explicit Engine(std::string_view text) : ViewerBench(text) { globals.Print.EpsonCodes = false; }

  // Prints the whole text and returns what reached the sink; the channel must be closed once.
  std::string Run(bool pause_each_page = false) {
    print::OutputChannel channel(sink);
    print::RunOutputPhase(state, channel, {state.FirstTextPos, state.TextEnd, pause_each_page});
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(sink.closes, 1);
    return sink.bytes();
  }

  // Prints the whole text through the test machine's own output, for keys that must arrive
  // only once some bytes have been written.
  std::string RunOnMachine(bool pause_each_page = false) {
    const std::string name = globals.Print.ToFile ? "OUT" : "LPT1";
    EXPECT_TRUE(machine.OpenOutput(name));
    print::MachineSink machine_sink(machine);
    print::OutputChannel channel(machine_sink);
    print::RunOutputPhase(state, channel, {state.FirstTextPos, state.TextEnd, pause_each_page});
    EXPECT_FALSE(machine.output_open);
    EXPECT_EQ(machine.events.back().kind, "close");
    return globals.Print.ToFile ? machine.files[name] : machine.printer_output;
  }

  MemorySink sink;
};

TEST(PrintEngine, TwoLinesOnOnePageAreFilledToSixtyLinesWithoutFormFeed) {
  Engine engine("Line one\rLine two\r");
  EXPECT_EQ(engine.Run(), Header(1) + "Line one\r\nLine two\r\n" + CrLf(58));
  EXPECT_EQ(engine.state.PageNo, 1);
  EXPECT_EQ(engine.state.LineNo, 2);
}

TEST(PrintEngine, PageLengthDecidesTheLinesOfEachPage) {
  struct Case {
    uint8_t page_length;
    std::string expected;
  };
  const Case cases[] = {
      // One line a page; the last page ends without a form feed, topped up to the top of the
      // next form of the job's length.
      {13, Header(1) + "a\r\n\f" + Header(2) + "b\r\n\f" + Header(3) + "c\r\n" + CrLf(6)},
      // No document line fits: a break before the first byte, and never another.
      {12, Header(1) + "\f" + Header(2) + "a\r\nb\r\nc\r\n" + CrLf(3)},
      // Below 12 the 16-bit line count is never reached; the paper runs on over the forms.
      {11, Header(1) + "a\r\nb\r\nc\r\n" + CrLf(2)},
      {4, Header(1) + "a\r\nb\r\nc\r\n" + CrLf(3)},
      {9, Header(1) + "a\r\nb\r\nc\r\n"},  // the lines end at a top of form
      // A length the printer does not take leaves its default of 66.
      {0, Header(1) + "a\r\nb\r\nc\r\n" + CrLf(57)},
      // The page fills up exactly at the end of the range: no break is owed.
      {15, Header(1) + "a\r\nb\r\nc\r\n" + CrLf(6)},
      {20, Header(1) + "a\r\nb\r\nc\r\n" + CrLf(11)},
      {72, Header(1) + "a\r\nb\r\nc\r\n" + CrLf(63)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.page_length));
    Engine engine("a\rb\rc\r");
    engine.state.PageLength = c.page_length;
    EXPECT_EQ(engine.Run(), c.expected);
  }
}

TEST(PrintEngine, PageBreakWaitsForTheEndOfALineAndNumbersAreRightAligned) {
  std::string text;
  for (int i = 1; i <= 10; ++i) {
    text += 'L';
    text += std::to_string(i);
    text += '\r';
  }
  Engine engine(text);
  engine.state.PageLength = 13;
  const std::string out = engine.Run();
  EXPECT_NE(out.find("L9\r\n\f" + std::string(71, ' ') + "10.\r\n" + CrLf(5) + "L10\r\n"),
            std::string::npos);
  EXPECT_EQ(out.substr(0, Header(1).size() + 5), Header(1) + "L1\r\n\f");
  EXPECT_EQ(engine.state.PageNo, 10);
}

TEST(PrintEngine, PrinterTranslation) {
  struct Case {
    std::string text;
    bool epson;
    std::string expected_line;
  };
  const Case cases[] = {
      {"\x03"
       "a\x04\x06"
       "b\x05\x10"
       "c\x11\r",
       true,
       "\x1b-\x01"
       "a\x1b-" +
           std::string(1, '\0') +
           "\x1b"
           "Eb\x1b"
           "F\x1b"
           "4c\x1b"
           "5\r\n"},
      {"\x03"
       "a\x04\x06"
       "b\x05\x10"
       "c\x11\r",
       false, "abc\r\n"},
      {"a\tb\r", false, "a        b\r\n"},
      // The marker and its digits vanish; style codes right behind the marker are sent (and
      // the bold left on is ended at the end of the job).
      {"\x0f\x06"
       "12A\r",
       true,
       "\x1b"
       "EA\r\n\x1b"
       "F"},
      {"\x0f"
       "12A\r",
       true, "A\r\n"},
      // One marker test a pass: a second marker right after the digits is printed, as its
      // glyph's stand-in.
      {"\x0f"
       "1\x0f"
       "2A\r",
       false, "*2A\r\n"},
      // Other control bytes print as the stand-ins of their glyphs, never as printer codes:
      // the byte 0 blank, ☺ ♀ ← ↑ ⌂ ◘ ♫.
      {std::string("\0\x01\x0c\x1b,\x18\x7f\x08\x0e\r", 10), false, " o*<,^^**\r\n"},
      {"\x1b"
       "E\x0a\r",
       true, "<E*\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Engine engine(c.text);
    engine.globals.Print.EpsonCodes = c.epson;
    EXPECT_EQ(engine.Run(), Header(1) + c.expected_line + CrLf(59));
  }
}

// Every byte a document can hold, on a line, with the emphasis codes sent: what reaches the
// printer is printable, but for the line ends and the engine's own codes.
TEST(PrintEngine, NoDocumentByteActsAsAPrinterCode) {
  std::string text;
  for (int byte = 0; byte < 256; ++byte) {
    if (byte != '\r') text += static_cast<char>(byte);
  }
  Engine engine(text + "\r");
  engine.globals.Print.EpsonCodes = true;
  std::string out = engine.Run();
  const std::string engine_codes[] = {"\x1b-\x01",
                                      std::string("\x1b-\0", 3),
                                      "\x1b"
                                      "E",
                                      "\x1b"
                                      "F",
                                      "\x1b"
                                      "4",
                                      "\x1b"
                                      "5",
                                      "\r\n"};
  for (const std::string& code : engine_codes) {
    for (std::size_t at; (at = out.find(code)) != std::string::npos;) out.erase(at, code.size());
  }
  for (const char byte : out) {
    const auto value = static_cast<unsigned char>(byte);
    EXPECT_FALSE(value < 0x20 || value == 0x7F) << static_cast<int>(value);
  }
  // Printable ASCII and the bytes above 127 pass as they stand.
  EXPECT_NE(out.find(" !\"#$%&'()*+,-./0123456789"), std::string::npos);
  EXPECT_NE(out.find("xyz{|}~^\x80\x81"), std::string::npos);
}

// The printer's emphasis, from the codes sent, at a page break and at every end of a job: a
// header prints plain with the emphasis resumed after it, and the next job starts plain.
TEST(PrintEngine, EmphasisIsEndedBeforeHeadersAndAtTheEndOfTheJob) {
  const std::string bold_on =
                        "\x1b"
                        "E",
                    bold_off =
                        "\x1b"
                        "F";
  const std::string underline_on = "\x1b-\x01", underline_off = std::string("\x1b-\0", 3);
  const std::string italic_on =
                        "\x1b"
                        "4",
                    italic_off =
                        "\x1b"
                        "5";
  {
    // A bold span over a page break, underline and italic over the next.
    Engine engine(
        "\x06"
        "a\rb\x05\x03\x10"
        "c\r\x04\x11"
        "d\r");
    engine.globals.Print.EpsonCodes = true;
    engine.state.PageLength = 13;
    EXPECT_EQ(engine.Run(), Header(1) + bold_on + "a\r\n\f" + bold_off + Header(2) + bold_on + "b" +
                                bold_off + underline_on + italic_on + "c\r\n\f" + underline_off +
                                italic_off + Header(3) + underline_on + italic_on + underline_off +
                                italic_off + "d\r\n" + CrLf(6));
  }
  {
    // A range that ends inside a span ends it before the last page's fill.
    Engine engine(
        "\x06"
        "ab\r");
    engine.globals.Print.EpsonCodes = true;
    EXPECT_EQ(engine.Run(), Header(1) + bold_on + "ab\r\n" + bold_off + CrLf(59));
  }
  {
    // Without the codes nothing was sent, and nothing is ended.
    Engine engine(
        "\x06"
        "a\rb\r");
    engine.state.PageLength = 13;
    EXPECT_EQ(engine.Run(), Header(1) + "a\r\n\f" + Header(2) + "b\r\n" + CrLf(6));
  }
}

TEST(PrintEngine, AJobEndedEarlyEndsTheEmphasisOn) {
  const std::string underlined = Header(1) + "\x1b-\x01";
  const std::string underline_off("\x1b-\0", 3);
  {
    Engine engine(
        "\x03"
        "one\rtwo\r");
    engine.globals.Print.EpsonCodes = true;
    engine.machine.TypeAfterOutput(underlined.size() + 2, "\x1b");
    EXPECT_EQ(engine.RunOnMachine(), underlined + "on" + underline_off);
  }
  {
    // No at "Continue with next page".
    Engine engine(
        "\x03"
        "one\rtwo\r");
    engine.globals.Print.EpsonCodes = true;
    engine.state.PageLength = 13;
    engine.machine.TypeAfterOutput(underlined.size() + 6, "N");
    EXPECT_EQ(engine.RunOnMachine(true), underlined + "one\r\n\f" + underline_off);
  }
  {
    // A write given up for Esc: the printer takes nothing more.
    Engine engine(
        "\x03"
        "one\rtwo\r");
    engine.globals.Print.EpsonCodes = true;
    engine.machine.output_gives_up_at = underlined.size() + 2;
    engine.machine.TypeAfterOutput(underlined.size() + 2, "\x1b");
    EXPECT_EQ(engine.RunOnMachine(), underlined + "on");
  }
}

// A file takes the document's bytes as they stand, control bytes included.
TEST(PrintEngine, FileTranslation) {
  struct Case {
    std::string text;
    bool style_to_file;
    std::string expected;
  };
  const Case cases[] = {
      {"a\tb\rc\r", true, "a        b\r\nc\r\n"},
      {"\x03"
       "u\x04\x06"
       "b\x05\x10"
       "i\x11\r",
       true,
       "\x03u\x04\x06"
       "b\x05\x10i\x11\r\n"},
      {"\x03"
       "u\x04\x06"
       "b\x05\x10"
       "i\x11\r",
       false, "ubi\r\n"},
      {"See \x0f\x03"
       "42here\x04\r",
       false, "See here\r\n"},
      {std::string("\0\x0c\x1b,\x18\x7f\x08\x0f"
                   "A\r",
                   10),
       true, std::string("\0\x0c\x1b,\x18\x7f\x08", 7) + "A\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Engine engine(c.text);
    engine.globals.Print.ToFile = true;
    engine.globals.Print.StyleToFile = c.style_to_file;
    engine.state.PageLength = 13;  // page breaks to a file write nothing
    EXPECT_EQ(engine.Run(), c.expected);
  }
}

TEST(PrintEngine, MarkerAtTheEndOfTheRangePrintsNothingBeyondIt) {
  Engine engine(
      "ab\x0f"
      "12");  // a text without its final CR, ending in a marker
  engine.globals.Print.ToFile = true;
  EXPECT_EQ(engine.Run(), "ab");
}

TEST(PrintEngine, KeysOtherThanEscAreDroppedWithoutStopping) {
  Engine engine("ab\r");
  engine.machine.Type("xq ");
  EXPECT_EQ(engine.Run(), Header(1) + "ab\r\n" + CrLf(59));
  EXPECT_FALSE(engine.machine.KeyAvailable());
}

TEST(PrintEngine, EscStopsBeforeTheNextByteKeepingWhatWasWritten) {
  Engine engine("abcdef\r");
  engine.globals.Print.ToFile = true;
  engine.machine.Type(
      "x\x1b"
      "y");  // x is dropped at 'a'; Esc stops before 'b'
  EXPECT_EQ(engine.Run(), "a");
  EXPECT_TRUE(engine.machine.KeyAvailable());  // the key after Esc stays for the key loop
}

TEST(PrintEngine, ExtendedKeysAreDroppedWholeEvenWithScanCode27) {
  Engine engine("abcdef\r");
  engine.globals.Print.ToFile = true;
  engine.machine.Extended(27);  // Alt-]: its scan code is the code of Esc
  engine.machine.Extended(80);
  EXPECT_EQ(engine.Run(), "abcdef\r\n");
  EXPECT_FALSE(engine.machine.KeyAvailable());
}

TEST(PrintEngine, EscMidJobOnThePrinter) {
  Engine engine("one\rtwo\r");
  engine.machine.TypeAfterOutput(Header(1).size() + 2, "\x1b");
  EXPECT_EQ(engine.RunOnMachine(), Header(1) + "on");
  // The status line is back in place of the banner.
  EXPECT_EQ(engine.machine.Text(18, 25, 7), "<F>ind,");
}

// A write given up while the output was stuck, for an Esc typed meanwhile (with a key before
// it and one after): the job ends there on either destination, with no message, the keys up
// to the Esc consumed, the one after it left for the key loop, the status line back, and
// nothing written after it, even where the output would take it again.
TEST(PrintEngine, WriteGivenUpForEscEndsTheJobWithAPrefix) {
  struct Case {
    const char* name;
    bool to_file;
    uint16_t page_length;
    bool pause;
    std::size_t gives_up_at;
    std::string delivered;
  };
  const std::string header = Header(1);
  const Case cases[] = {
      {"file, mid-line", true, 66, false, 2, "on"},
      {"file, last byte", true, 66, false, 9, "one\r\ntwo\r"},
      {"printer, inside the page number", false, 66, false, 30, header.substr(0, 30)},
      {"printer, in the last page's fill", false, 66, false, header.size() + 12,
       header + "one\r\ntwo\r\n\r\n"},
      {"printer, at the form feed before a pause", false, 13, true, header.size() + 5,
       header + "one\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine("one\rtwo\r");
    engine.globals.Print.ToFile = c.to_file;
    engine.state.PageLength = c.page_length;
    engine.machine.output_gives_up_at = c.gives_up_at;
    engine.machine.TypeAfterOutput(c.gives_up_at, "x\x1bq");
    EXPECT_EQ(engine.RunOnMachine(c.pause), c.delivered);
    ASSERT_TRUE(engine.machine.KeyAvailable());
    EXPECT_EQ(engine.machine.ReadKeyByte(), 'q');
    EXPECT_FALSE(engine.machine.KeyAvailable());
    EXPECT_EQ(engine.machine.Text(18, 25, 7), "<F>ind,");
    for (const auto& event : engine.machine.events) {
      EXPECT_NE(event.kind, "delay");
      EXPECT_NE(event.kind, "beep");
    }
  }
}

TEST(PrintEngine, PauseEachPageAsksAfterTheFormFeed) {
  const std::size_t first_page = Header(1).size() + 4;  // header, "a", CR LF, form feed
  {
    Engine engine("a\rb\rc\r");
    engine.state.PageLength = 13;
    engine.machine.TypeAfterOutput(first_page, "n");
    EXPECT_EQ(engine.RunOnMachine(true), Header(1) + "a\r\n\f");
    EXPECT_EQ(engine.state.PageNo, 2);
  }
  {
    Engine engine("a\rb\rc\r");
    engine.state.PageLength = 13;
    engine.machine.TypeAfterOutput(first_page, "xY");  // x: not an answer, ignored
    engine.machine.TypeAfterOutput(2 * first_page, "N");
    EXPECT_EQ(engine.RunOnMachine(true), Header(1) + "a\r\n\f" + Header(2) + "b\r\n\f");
  }
}

TEST(PrintEngine, FailedFileWriteBeepsReportsAndKeepsWhatWasWritten) {
  Engine engine("abc\tdef\r");
  engine.globals.Print.ToFile = true;
  engine.sink.limit = 5;  // the TAB's spaces no longer fit
  EXPECT_EQ(engine.Run(), "abc  ");
  const auto& events = engine.machine.events;
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2].kind, "beep");
  EXPECT_EQ(events.back().kind, "delay");
  EXPECT_EQ(events.back().text.substr(0, 18), "Out of disk space ");
}

TEST(PrintEngine, FailedPrinterWritesAreNotActedOn) {
  Engine engine("abc\r");
  engine.sink.limit = 3;
  EXPECT_EQ(engine.Run(), Header(1).substr(0, 3));
  for (const auto& event : engine.machine.events) EXPECT_NE(event.kind, "beep");
}

TEST(PrintEngine, FailedStyleCodeBehindAMarkerEndsAFileJob) {
  Engine engine(
      "\x0f\x03"
      "1x\r");
  engine.globals.Print.ToFile = true;
  engine.sink.limit = 0;
  EXPECT_EQ(engine.Run(), "");
  EXPECT_EQ(engine.machine.events.back().text.substr(0, 17), "Out of disk space");
}

TEST(OutputChannel, NumbersAndErrorStatus) {
  MemorySink sink;
  print::OutputChannel channel(sink);
  print::WriteNumber(channel, 7, 3);
  print::WriteNumber(channel, 1234, 2);
  print::WriteNumber(channel, 0, 0);
  EXPECT_EQ(sink.bytes(), "  712340");
  EXPECT_FALSE(channel.TakeError());
  sink.limit = 8;
  print::WriteLineEnd(channel);
  print::WriteByte(channel, 'x');
  EXPECT_TRUE(channel.TakeError());
  EXPECT_FALSE(channel.TakeError());  // taking the status clears it
  channel.Close();
  channel.Close();
  print::WriteByte(channel, 'y');
  EXPECT_EQ(sink.closes, 1);
  EXPECT_EQ(sink.bytes(), "  712340");
}

}  // namespace
