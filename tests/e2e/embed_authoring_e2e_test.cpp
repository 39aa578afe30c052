// nolvex-embed meeting an author's own text: every error of a source in one run, CR LF and BOM
// sources, --fold, the standard input and output, --extract --text, and --view in a terminal.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/captured_run.h"
#include "tests/e2e/embed_run.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

// Runs the tool on small documents written into the test's scratch folder and compares exit codes,
// messages and results with exact expected text, so a reworded message has to be changed here too.
// Copies are checked by extracting their document again or by running them, while the preview
// tests drive a terminal session and wait for text on the screen before they send a key. LinesOf
// splits captured output so that messages can be compared and counted one by one; a final newline
// adds no empty line.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(EmbedE2e, EveryErrorOfASourceInLineOrder) {
  // Each faulty line breaks a different rule, and "fine" between them shows that a good line adds
  // no message. Columns count characters from 1: in the last line the first target opens at column
  // 5, the second at 23, and the digit after it stands at 32.
  WriteFile(Path("bad.nvx"),
            "#kind: q\n" + std::string(84, 'w') +
                "\ntext {q} here\na ‐ b\nfine\ngo 1{->#nowhere} and 2{->#menu}2\n");
  const ToolRun run = Embed({"--program", NOLVEX_BINARY, Path("bad.nvx"), "-o", Path("copy")});
  EXPECT_EQ(run.exit_code, 1);
  const std::string at = Path("bad.nvx") + ":";
  EXPECT_EQ(LinesOf(run.err),
            (std::vector<std::string>{
                at + "1:8: error: unknown title kind 'q': use # (no printing), p (printer) or f "
                     "(printer or file)",
                at + "2:81: error: line 2 is 84 columns wide, 4 over the 80 a row holds",
                at + "3:6: error: unknown brace form {q} (write {{ for a brace)",
                at + "4:3: error: '‐' (U+2010) has no code page 437 form; --fold makes it '-'",
                at + "6:5: error: no anchor #nowhere in the document",
                at + "6:23: error: no anchor #menu in the document",
                at + "6:32: error: a digit right after a pick target would be read as part of the "
                     "target; put a character "
                     "or {/b} between",
            }));
  // The source alone is left, so the failed run made neither the copy nor a stray temporary file.
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"bad.nvx"});

  std::string many;
  // The list of errors stops at 20. With 25 bad lines that gives 20 messages and one closing line
  // for the other 5, hence the 21 lines expected below.
  for (int line = 0; line < 25; ++line) many += "a € sign\n";
  WriteFile(Path("many.nvx"), many);
  const ToolRun capped = Embed({"--program", NOLVEX_BINARY, Path("many.nvx"), "-o", Path("copy")});
  EXPECT_EQ(capped.exit_code, 1);
  const std::vector<std::string> lines = LinesOf(capped.err);
  ASSERT_EQ(lines.size(), 21u) << capped.err;
  EXPECT_EQ(lines[19], Path("many.nvx") + ":20:3: error: '€' (U+20AC) has no code page 437 form");
  EXPECT_EQ(lines[20], Path("many.nvx") + ": and 5 more errors");
}

TEST_F(EmbedE2e, CrLfAndBomSourcesMakeTheSameCopyAsLf) {
  const std::string lf = "#title: Line ends\n#kind: p\n{b}Bold{/b} é\n\tTabbed 1{->1}\n\n";
  std::string crlf;
  // Each LF becomes CR LF and other characters pass through, so the sources differ in their line
  // ends alone.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  WriteFile(Path("lf.nvx"), lf);
  WriteFile(Path("crlf.nvx"), crlf);
  WriteFile(Path("bom.nvx"), "\xEF\xBB\xBF" + crlf);
  MakeCopy(Path("lf.nvx"), Path("lf"));
  for (const char* name : {"crlf", "bom"}) {
    MakeCopy(Path(std::string(name) + ".nvx"), Path(name));
    // Whole files are compared, not just the document blocks, so anything else the copy stores
    // must also be free of the CRs and the BOM.
    EXPECT_EQ(ReadFile(Path(name)), ReadFile(Path("lf"))) << name;
  }
  EXPECT_EQ(Embed({"--extract", Path("bom")}).out, lf);
}

TEST_F(EmbedE2e, FoldTurnsTypographyIntoCodePage437AndSaysSoOnce) {
  WriteFile(Path("typo.nvx"), "#title: A “quoted” title\nIt’s a dash – and — more… x\u202Fy ™\n");
  const ToolRun refused = Embed({"--program", NOLVEX_BINARY, Path("typo.nvx"), "-o", Path("copy")});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(LinesOf(refused.err).size(), 8u) << refused.err;

  const ToolRun folded =
      Embed({"--fold", "--program", NOLVEX_BINARY, Path("typo.nvx"), "-o", Path("copy")});
  ASSERT_EQ(folded.exit_code, 0) << folded.err;
  EXPECT_EQ(
      folded.err,
      Path("typo.nvx") +
          ":1:11: warning: 8 characters folded to the nearest code page 437 form; the first, here: "
          "'“' (U+201C) became '\"'\n");
  // A fold may change the length: the ellipsis becomes three dots and the trade mark sign two
  // letters, while the narrow space becomes the single byte FF.
  EXPECT_EQ(Embed({"--extract", Path("copy"), "--raw"}).out,
            "#A \"quoted\" title\rIt's a dash - and - more... x\xFFy TM\r");
  // The author's own characters come back, and a character with no fold is still an error.
  EXPECT_EQ(Embed({"--extract", Path("copy")}).out, ReadFile(Path("typo.nvx")));
  WriteFile(Path("euro.nvx"), "5 €\n");
  const ToolRun euro =
      Embed({"--fold", "--program", NOLVEX_BINARY, Path("euro.nvx"), "-o", Path("copy")});
  EXPECT_EQ(euro.exit_code, 1);
  EXPECT_EQ(euro.err, Path("euro.nvx") + ":1:3: error: '€' (U+20AC) has no code page 437 form\n");
}

TEST_F(EmbedE2e, StandardInputAndOutputRoundTrip) {
  const std::string source = "#title: Piped\nFrom a pipe 1{->#here}\n{#here}and back.\n";
  RunSettings piped;
  // The text reaches the tool on its standard input, which "-" names in place of a source file;
  // after -o the same "-" means the standard output.
  piped.input = source;
  const ToolRun made = Embed({"--program", NOLVEX_BINARY, "-", "-o", Path("copy")}, piped);
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const ToolRun back = Embed({"--extract", Path("copy"), "-o", "-"});
  ASSERT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(back.out, source);
  piped.input = "{q}\n";
  const ToolRun bad = Embed({"--program", NOLVEX_BINARY, "-", "-o", Path("copy")}, piped);
  // With no path to name, messages about piped text begin with <stdin>.
  EXPECT_EQ(bad.err, "<stdin>:1:1: error: unknown brace form {q} (write {{ for a brace)\n");
}

TEST_F(EmbedE2e, ExtractTextIsTheDocumentAsItsReaderSeesIt) {
  WriteFile(Path("doc.nvx"),
            "#title: Text ☺ {x01}\n#kind: f\n{b}Menu{/b}\n\t1{->3}  {u}First{/u} ─ é\n{x0E} ☻\n");
  MakeCopy(Path("doc.nvx"), Path("copy"));
  const ToolRun text = Embed({"--extract", Path("copy"), "--text"});
  ASSERT_EQ(text.exit_code, 0) << text.err;
  // Brace forms for styles and pick targets vanish, while a byte written as {x01} or {x0E} appears
  // as its code page 437 picture. The tab stays a tab and is not expanded to spaces.
  EXPECT_EQ(text.out, "Text ☺ ☺\nMenu\n\t1  First ─ é\n♫ ☻\n");

  // A block whose length is damaged reads as the program reads it, held to 1..30000.
  std::string bytes = ReadFile(Path("copy"));
  // The length is the two bytes just before the marker, low byte first. Writing 0 and 65535 there
  // tries both ends outside the permitted range.
  const std::size_t marker = bytes.find("\x05ZZZZZ");
  ASSERT_NE(marker, std::string::npos);
  for (const unsigned length : {0u, 65535u}) {
    bytes[marker - 2] = static_cast<char>(length & 0xFF);
    bytes[marker - 1] = static_cast<char>(length >> 8);
    WriteFile(Path("damaged"), bytes, 0755);
    const ToolRun damaged = Embed({"--extract", Path("damaged"), "--text"});
    EXPECT_EQ(damaged.exit_code, 0) << damaged.err;
    // The expected text is not spelled out: the damaged copy is run itself, and the tool has to
    // agree with what it prints.
    EXPECT_EQ(damaged.out, RunCaptured({Path("damaged")}).out) << "length " << length;
  }
}

TEST_F(EmbedE2e, ViewRunsATemporaryCopyAndEndsWithItsStatus) {
  WriteFile(Path("doc.nvx"), "#title: Preview\nA document seen before it is made.\n");
  ::mkdir(Path("tmp").c_str(), 0700);
  // Esc leaves the preview with status 0 and the Ctrl-C byte with 255. The tool must pass on
  // either one as its own exit code.
  for (const auto& [key, status] :
       std::vector<std::pair<std::string, int>>{{std::string(kKeyEsc), 0}, {"\x03", 255}}) {
    SessionOptions options;
    options.program = NOLVEX_EMBED_BINARY;
    options.args = {"--view", Path("doc.nvx"), "--program", NOLVEX_BINARY};
    // Pointing TMPDIR into the scratch folder lets the last check see whether the temporary copy
    // was removed, after both ways of leaving.
    options.env = {"TMPDIR=" + Path("tmp")};
    PtySession session(options);
    ASSERT_TRUE(session.WaitForText("A document seen before it is made."));
    EXPECT_EQ(session.RowText(1).substr(0, 7), "Preview");
    session.Send(key);
    EXPECT_EQ(session.WaitForExit(), status);
  }
  EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"doc.nvx", "tmp"}));
  EXPECT_TRUE(FilesInDir(Path("tmp")).empty());
}

// Ctrl-Z in the preview stops the whole job, the tool waiting for its copy included, so the
// shell gets the terminal back and fg brings the page again.
TEST_F(EmbedE2e, CtrlZInTheViewStopsTheJobAndFgResumesIt) {
  WriteFile(Path("doc.nvx"), "#title: Preview\nFirst line\nSecond line\n");
  SessionOptions options;
  options.program = NOLVEX_EMBED_BINARY;
  options.args = {"--view", Path("doc.nvx"), "--program", NOLVEX_BINARY};
  options.job_control = true;
  PtySession session(options);
  ASSERT_TRUE(session.WaitForText("First line"));
  session.Send(kKeyCtrlZ);
  // The stop must have happened before SIGCONT is sent. Continuing a job that is still running has
  // no lasting effect, and a stop arriving later would then leave it suspended.
  ASSERT_TRUE(session.WaitForStop()) << "the job did not stop";
  session.Signal(SIGCONT);
  // Both conditions count: the page has to be back on the alternate screen, with its first
  // document line directly below the title.
  ASSERT_TRUE(session.WaitUntil(
      [&] { return session.AltScreen() && session.RowText(2).starts_with("First line"); }));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
}

// The README's command for turning a manual page into a document, run as written on this
// project's own pages: what they ask of man and col, and of the folds, must fit a page of
// 80-column rows.
TEST_F(EmbedE2e, TheReadmesManualPageCommandMakesACopyOfEitherPage) {
  if (::access("/usr/bin/man", X_OK) != 0 || ::access("/usr/bin/col", X_OK) != 0) {
    GTEST_SKIP() << "needs man (man-db) and col (bsdextrautils)";
  }
  // The command, a line that ends in a pipe going on at the next, as a shell reads it.
  std::string recipe;
  const std::vector<std::string> readme = LinesOf(ReadFile(NOLVEX_SOURCE_DIR "/README.md"));
  for (std::size_t n = 0; n < readme.size(); ++n) {
    // The first README line containing this text starts the command. Its indentation is cut off,
    // and following lines are added as long as the text so far ends in a pipe.
    if (readme[n].find("man ls |") == std::string::npos) continue;
    recipe = readme[n].substr(readme[n].find_first_not_of(' '));
    while (recipe.ends_with('|') && ++n < readme.size()) recipe += "\n" + readme[n];
    break;
  }
  ASSERT_FALSE(recipe.empty()) << "the README shows no command starting from man ls";
  const struct {
    const char* page;
    const char* heading;
  } pages[] = {{"/app/nolvex.1", "NOLVEX(1)"}, {"/tools/nolvex-embed.1", "NOLVEX-EMBED(1)"}};
  for (const auto& [page, heading] : pages) {
    std::string command = recipe;
    // Swaps the first occurrence of a piece of the README's command for a path of this build. A
    // missing piece fails the test, so rewording the command in the README means changing these
    // strings as well.
    const auto replace = [&](const std::string& from, const std::string& to) {
      const std::size_t at = command.find(from);
      ASSERT_NE(at, std::string::npos) << from << " in " << command;
      command.replace(at, from.size(), to);
    };
    replace("man ls", std::string("man -l " NOLVEX_SOURCE_DIR) + page);
    replace("build/nolvex-embed", NOLVEX_EMBED_BINARY " --program " NOLVEX_BINARY);
    replace("ls-manual", Path("ls-manual"));
    // The command has to work in a UTF-8 and in a plain C locale. COLUMNS=200 suggests a wide
    // terminal, so the command itself must keep the page within 80 columns.
    for (const char* lang : {"LANG=C.UTF-8", "LANG=C"}) {
      const CapturedRun made =
          RunCaptured({"/bin/sh", "-c", command}, {.env = {lang, "COLUMNS=200"}});
      EXPECT_EQ(made.exit_code, 0) << page << ", " << lang << ": " << command << "\n" << made.err;
      EXPECT_NE(RunCaptured({Path("ls-manual")}).out.find(heading), std::string::npos)
          << page << ", " << lang;
    }
  }
}

}  // namespace
}  // namespace e2e
