// nolvex-embed run as an author runs it: copies of the built viewer made from source and raw
// documents, documents extracted again, refusals that leave the output alone, and a copy
// shown in a terminal.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/embed_run.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

// Makes copies of the viewer through the command line and checks them from three sides: the bytes
// of the document block, the document extracted again, and the screen of a running copy. The byte
// checks rest on one layout: a two-byte length, this six-byte marker, 30000 bytes of text and
// three colour bytes, 30011 in all. They find the marker first and count from two bytes before it.
// Refused runs are checked by their exit code, by their message and by the files they leave
// behind.
const std::string kMarker("\x05ZZZZZ", 6);

// Searches again from one byte after each hit until nothing is found, so a file without the marker
// gives 0. The tests expect exactly 1 in a copy.
std::size_t CountMarkers(const std::string& bytes) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find(kMarker); at != std::string::npos;
       at = bytes.find(kMarker, at + 1))
    ++count;
  return count;
}

// Several tests share this text and depend on its layout: the terminal test expects the menu
// heading on row 2 and the first pick on row 3, and the colour test cuts the text at {#menu}. A
// change here has to be followed there.
const char* const kAnchoredSource =
    "#title: A copy of my own\n#kind: p\n"
    "{#menu}{b}My menu{/b}\n\t1{->#one}  The first part\n\t2{->#two}  The second part ─ é\n\n"
    "{#one}One: back 1{->#menu}\n{#two}Two: {u}underlined{/u} {{braces}\n";

TEST_F(EmbedE2e, SourceToCopyToExtractGivesTheSameSource) {
  // Sources that end without a final LF, after a header line or a document line, too.
  for (const std::string& source :
       {ReadFile(std::string(NOLVEX_SOURCE_DIR) + "/document/guide.nvx"),
        std::string(kAnchoredSource), std::string("#title: Only a header line"),
        std::string("#title: T\n#kind: p"), std::string("#kind: f\nA last line")}) {
    // The same file names serve each round, so from the second round on the copy and the extracted
    // file are written over older ones.
    WriteFile(Path("doc.nvx"), source);
    MakeCopy(Path("doc.nvx"), Path("copy"));
    const ToolRun stdout_run = Embed({"--extract", Path("copy")});
    ASSERT_EQ(stdout_run.exit_code, 0) << stdout_run.err;
    EXPECT_EQ(stdout_run.out, source);
    ASSERT_EQ(Embed({"--extract", Path("copy"), "-o", Path("back.nvx")}).exit_code, 0);
    EXPECT_EQ(ReadFile(Path("back.nvx")), source);
  }
}

TEST_F(EmbedE2e, ColourOptionsReachTheBlockAndTheExtractedSource) {
  WriteFile(Path("doc.nvx"), kAnchoredSource);
  MakeCopy(Path("doc.nvx"), Path("copy"), {"--status", "4E", "--highlight", "0e"});
  const std::string copy = ReadFile(Path("copy"));
  // Steps back over the length to the start of the block. The colours then lie at 2 + 6 + 30000 =
  // 30008, in the order status, normal, highlight; normal was not given and keeps its default 70.
  const std::size_t block = copy.find(kMarker) - 2;
  EXPECT_EQ(copy.substr(block + 30008, 3), "\x4E\x70\x0E");
  const std::string extracted = Embed({"--extract", Path("copy")}).out;
  // Header lines appear for the two colours that were set, not for the default one, and the digits
  // come back in capitals although 0e was typed. They go after the kind line, ahead of the
  // unchanged text.
  EXPECT_EQ(extracted,
            std::string("#title: A copy of my own\n#kind: p\n#status: 4E\n#highlight: 0E\n") +
                (kAnchoredSource + std::string(kAnchoredSource).find("{#menu}")));
}

TEST_F(EmbedE2e, RawBytesToCopyAndBack) {
  // The literal is split after \x06 and \x0F because the B and the 3 that follow are hexadecimal
  // digits and would be read as part of the escape.
  const std::string raw = std::string(
      "fRaw title\r\x06"
      "Bold\x05 and a pick 1\x0F"
      "3\r\xDA\xC4\xBF\x01\x1B[31m\r\x0F\r{x}\r");
  WriteFile(Path("doc.raw"), raw);
  MakeCopy(Path("doc.raw"), Path("copy"), {"--raw", "--normal", "07"});
  const std::string copy = ReadFile(Path("copy"));
  ASSERT_EQ(CountMarkers(copy), 1u);
  const std::size_t block = copy.find(kMarker) - 2;
  // The length is stored low byte first and is one more than the document's size: these 49 bytes
  // give 50, stored as the bytes 50 and 0.
  EXPECT_EQ(static_cast<uint8_t>(copy[block]) | static_cast<uint8_t>(copy[block + 1]) << 8,
            int(raw.size()) + 1);
  EXPECT_EQ(copy.substr(block + 8, raw.size()), raw);
  // The rest of the text area is filled with spaces, here 30000 - 49 = 29951 of them, so no part
  // of the viewer's earlier document stays behind.
  EXPECT_EQ(copy.substr(block + 8 + raw.size(), 30000 - raw.size()),
            std::string(30000 - raw.size(), ' '));
  EXPECT_EQ(copy.substr(block + 30008, 3), "\x1F\x07\x71");

  ASSERT_EQ(Embed({"--extract", Path("copy"), "--raw", "-o", Path("back.raw")}).exit_code, 0);
  EXPECT_EQ(ReadFile(Path("back.raw")), raw);
  // The source written for a raw document makes the same document again.
  const ToolRun source = Embed({"--extract", Path("copy")});
  ASSERT_EQ(source.exit_code, 0) << source.err;
  // Control bytes come back as brace forms where one fits: 06 and 05 as bold on and off, and 0F
  // before a digit as a pick target. The 0F alone on its line has no target and is written {x0F},
  // and the plain brace is doubled so that it is not read as a form.
  EXPECT_EQ(source.out,
            "#title: Raw title\n#kind: f\n#normal: 07\n{b}Bold{/b} and a pick "
            "1{->3}\n┌─┐☺←[31m\n{x0F}\n{{x}\n");
  WriteFile(Path("again.nvx"), source.out);
  MakeCopy(Path("again.nvx"), Path("again"));
  const std::string again = ReadFile(Path("again"));
  // Compares the whole block, from its length to its last colour byte, so padding and colours must
  // match as well as the text.
  EXPECT_EQ(again.substr(again.find(kMarker) - 2, 30011), copy.substr(block, 30011));
}

TEST_F(EmbedE2e, CopyMadeFromACopy) {
  WriteFile(Path("first.nvx"), kAnchoredSource);
  MakeCopy(Path("first.nvx"), Path("first"));
  const std::string second = "#title: Second\nOnly {i}this{/i} now.\n";
  WriteFile(Path("second.nvx"), second);
  // The last argument names the program to copy from, here the first copy instead of the built
  // viewer.
  MakeCopy(Path("second.nvx"), Path("second"), {}, Path("first"));
  EXPECT_EQ(Embed({"--extract", Path("second")}).out, second);
  const std::string bytes = ReadFile(Path("second"));
  EXPECT_EQ(CountMarkers(bytes), 1u);
  // The first copy's stored source is gone: the file is the viewer plus the second source.
  EXPECT_EQ(bytes.size(), ReadFile(NOLVEX_BINARY).size() + second.size() + 24);
  // Writing over the program itself works too, in place.
  MakeCopy(Path("first.nvx"), Path("second"), {}, Path("second"));
  EXPECT_EQ(Embed({"--extract", Path("second")}).out, kAnchoredSource);
}

TEST_F(EmbedE2e, CopyGetsTheRunBit) {
  WriteFile(Path("doc.nvx"), "A line.\n");
  const struct {
    // Read bits decide who gets the run bit: 0644 is readable by all three classes and becomes
    // 0755, while 0600 is readable by its owner alone and becomes 0700. Modes that can already run
    // stay as they are.
    mode_t program, copy;
  } cases[] = {{0755, 0755}, {0750, 0750}, {0644, 0755}, {0600, 0700}};
  for (const auto& c : cases) {
    WriteFile(Path("viewer"), ReadFile(NOLVEX_BINARY), c.program);
    ::unlink(Path("copy").c_str());  // a copy written over an existing file keeps that file's mode
    MakeCopy(Path("doc.nvx"), Path("copy"), {}, Path("viewer"));
    struct stat info {};
    ASSERT_EQ(::stat(Path("copy").c_str(), &info), 0);
    // The mask drops the file type from st_mode and keeps the permission bits.
    EXPECT_EQ(info.st_mode & 07777, c.copy) << std::oct << c.program;
  }
}

TEST_F(EmbedE2e, RefusalsLeaveTheOutputUntouched) {
  WriteFile(Path("good.nvx"), "Fine.\n");
  WriteFile(Path("wide.nvx"), "#title: T\n" + std::string(81, 'w') + "\n");
  WriteFile(Path("kind.nvx"), "#kind: q\n");
  WriteFile(Path("wide.raw"), "#T\r" + std::string(81, 'w') + "\r");
  WriteFile(Path("nomarker"), "an ordinary file without any block", 0755);
  // The 30003 spaces stand for the text area and the three colour bytes after it.
  const std::string block = "\x10\x00" + kMarker + std::string(30003, ' ');
  WriteFile(Path("twomarkers"), "x" + block + block, 0755);
  const struct {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"--program", NOLVEX_BINARY, Path("wide.nvx"), "-o", Path("out")},
       Path("wide.nvx") + ":2:81: error: "},
      {{"--program", NOLVEX_BINARY, Path("kind.nvx"), "-o", Path("out")},
       ":1:8: error: unknown title kind 'q'"},
      {{"--raw", "--program", NOLVEX_BINARY, Path("wide.raw"), "-o", Path("out")},
       ":2:81: error: "},
      {{"--program", Path("nomarker"), Path("good.nvx"), "-o", Path("out")},
       "not a Nolvex program: it holds no document block"},
      {{"--program", Path("twomarkers"), Path("good.nvx"), "-o", Path("out")},
       "more than one document block"},
      {{"--program", Path("missing"), Path("good.nvx"), "-o", Path("out")}, "cannot read"},
      {{"--program", NOLVEX_BINARY, Path("good.nvx"), "-o", Path("good.nvx")},
       "is the document itself"},
      {{"--extract", Path("nomarker"), "-o", Path("out")},
       "not a Nolvex program: it holds no document block"},
  };
  for (const auto& c : cases) {
    // Written afresh for each case, and before the folder is listed, so that the listing taken
    // afterwards differs only if the run added or removed something.
    WriteFile(Path("out"), "precious");
    const std::vector<std::string> before = FilesInDir();
    const ToolRun run = Embed(c.arguments);
    EXPECT_EQ(run.exit_code, 1) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // A single newline means a single message: one cause must not bring further errors after it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(ReadFile(Path("out")), "precious") << c.says;
    // One case names the source itself as the output, so the source needs the same check as the
    // output file.
    EXPECT_EQ(ReadFile(Path("good.nvx")), "Fine.\n");
    EXPECT_EQ(FilesInDir(), before) << c.says;  // no temporary file left behind
  }
}

TEST_F(EmbedE2e, CommandLine) {
  const ToolRun help = Embed({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("usage: nolvex-embed"), std::string::npos);
  // Each entry breaks a rule of the command line itself, such as a missing output, an option
  // without its value or two options that exclude each other. These end with status 2, while a
  // document or file that is refused ends with 1.
  for (const std::vector<std::string>& wrong :
       std::vector<std::vector<std::string>>{{},
                                             {"doc.nvx"},
                                             {"--program", NOLVEX_BINARY, "doc.nvx"},
                                             {"--status", "1", "--program", "p", "d", "-o", "o"},
                                             {"--frobnicate"},
                                             {"doc.nvx", "-o", "-"},
                                             {"--text", "doc.nvx", "-o", "x"},
                                             {"--extract", "c", "--raw", "--text"},
                                             {"--view", "doc.nvx", "-o", "x"},
                                             {"--extract", "c", "--fold"},
                                             {"--target", "dos", "doc.nvx", "-o", "x"},
                                             {"doc.nvx", "-o", "x", "--target"},
                                             {"--target", "web", "--program", "p", "d", "-o", "o"},
                                             {"--extract", "c", "--target", "web"},
                                             {"--view", "d", "--target", "windows-x86_64"}}) {
    const ToolRun run = Embed(wrong);
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_NE(run.err.find("nolvex-embed: "), std::string::npos);
  }
  EXPECT_TRUE(FilesInDir().empty());
}

// --view and --extract take their file after them, or after the options that follow them.
TEST_F(EmbedE2e, ViewAndExtractTakeTheirFileBeforeOrAfterOptions) {
  WriteFile(Path("doc.nvx"), "#title: Quotes\nA \u201cquoted\u201d line.\n");
  // The curly quotes of the source appear as straight ones, which shows that --fold was obeyed in
  // both argument orders.
  const std::string text = "Quotes\nA \"quoted\" line.\n";
  for (const std::vector<std::string>& view :
       {std::vector<std::string>{"--view", Path("doc.nvx"), "--fold", "--program", NOLVEX_BINARY},
        std::vector<std::string>{"--view", "--fold", "--program", NOLVEX_BINARY,
                                 Path("doc.nvx")}}) {
    const ToolRun run = Embed(view);  // output into a file: the copy writes its text
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, text);
  }
  // The copy is made with --fold as well, so the extractions below are compared with the same text
  // as the previews.
  ASSERT_EQ(
      Embed({"--fold", "--program", NOLVEX_BINARY, Path("doc.nvx"), "-o", Path("copy")}).exit_code,
      0);
  for (const std::vector<std::string>& extract :
       {std::vector<std::string>{"--extract", Path("copy"), "--text"},
        std::vector<std::string>{"--extract", "--text", Path("copy")}}) {
    const ToolRun run = Embed(extract);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, text);
  }
  // With the file allowed after the options, a second name could be mistaken for the one to
  // extract. It has to be reported by name instead.
  const ToolRun two = Embed({"--extract", "--text", Path("copy"), Path("doc.nvx")});
  EXPECT_EQ(two.exit_code, 2);
  EXPECT_NE(two.err.find("--extract takes one copy; unexpected " + Path("doc.nvx")),
            std::string::npos)
      << two.err;
}

TEST_F(EmbedE2e, CopyShowsItsDocumentInATerminal) {
  WriteFile(Path("doc.nvx"), kAnchoredSource);
  MakeCopy(Path("doc.nvx"), Path("copy"));
  SessionOptions options;
  options.program = Path("copy");
  PtySession session(options);
  // The key hint shows that the page has been drawn; the rows and cells are read after that.
  ASSERT_TRUE(session.WaitForText("Esc: quit"));
  EXPECT_TRUE(session.ScreenContains("The second part ─ é"));
  EXPECT_EQ(session.RowText(1).substr(0, 16), "A copy of my own");
  EXPECT_EQ(session.RowText(2).substr(0, 7), "My menu");
  EXPECT_EQ(session.Cell(1, 2).foreground, 1);  // bold: the highlight attribute, blue on grey
  // The tab moves the text to column 9, so eight spaces stand before the pick's number.
  EXPECT_EQ(session.RowText(3).substr(0, 30), "        1  The first part     ");
  session.Send("2");  // the pick resolved from its anchor
  // The picked line becomes the first one below the title. The doubled brace of the source is
  // shown as a single one.
  ASSERT_TRUE(session.WaitUntil(
      [&] { return session.RowText(2).starts_with("Two: underlined {braces}"); }));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(EmbedE2e, RawCopyShowsItsBytesInATerminal) {
  // The escape byte begins what a terminal would take as a colour command. The copy has to draw it
  // as an arrow and leave the rest as ordinary text.
  WriteFile(Path("doc.raw"),
            "pRaw \x01 title\r\x1B[31mred?\x06"
            "bold\x05\r\x82\xC4\xC4\r");
  MakeCopy(Path("doc.raw"), Path("copy"), {"--raw"});
  SessionOptions options;
  options.program = Path("copy");
  PtySession session(options);
  ASSERT_TRUE(session.WaitForText("Esc: quit"));
  // Lengths given to substr are bytes of UTF-8, not columns: the arrow takes 3 and the other
  // twelve characters 1 each, which makes 15.
  EXPECT_EQ(session.RowText(2).substr(0, 15), "←[31mred?bold");
  EXPECT_EQ(session.RowText(1).substr(0, 13), "Raw ☺ title");
  EXPECT_EQ(session.Cell(1, 2).foreground, 0);   // normal text, black on grey
  // Cells are given as column and row, from 1. The style bytes take up no cell, so the b of "bold"
  // follows nine visible characters and stands in column 10.
  EXPECT_EQ(session.Cell(10, 2).foreground, 1);  // after the bold-on byte, the highlight
  EXPECT_EQ(session.RowText(3).substr(0, 8), "é──");
  // The p at the start of the raw title line is the kind that offers printing, so the hint for it
  // must be on the screen.
  EXPECT_TRUE(session.ScreenContains("<P>rint"));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
}  // namespace e2e
