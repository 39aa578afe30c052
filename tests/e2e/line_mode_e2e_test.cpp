// The line mode as its readers meet it: the built-in guide on TERM=dumb in a pseudo-terminal,
// read to its end, a pick followed, a text found, the help read and an export made, all
// through bytes that are nothing but text and line ends; and NOLVEX_LINES=1 on a terminal
// that could show the page.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/captured_run.h"
#include "tests/e2e/file_bytes.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

const std::string kIntro = "Line mode: N or Enter for the next page, H for help, Q to quit.";

SessionOptions LineOptions(std::string term) {
  SessionOptions options;
  options.program = NOLVEX_BINARY;
  options.term = std::move(term);
  return options;
}

// Waits until the output written since `from` holds the text.
bool WaitForOutput(PtySession& session, std::string_view text, std::size_t from = 0) {
  return session.WaitUntil(
      [&] { return session.RawOutput().find(text, from) != std::string::npos; });
}

bool IsFrameGlyph(char32_t c) { return c >= U'\u2500' && c <= U'\u259F'; }

// A line's words, for comparing the text the reader gets with the document as text: the box
// drawing, block and shade glyphs and the characters that stand in for them are taken out of
// both, and blanks only separate words.
std::string Words(const std::string& line) {
  std::string words;
  std::istringstream tokens(line);
  for (std::string token; tokens >> token;) {
    std::string kept;
    for (std::size_t i = 0; i < token.size();) {
      const unsigned char lead = static_cast<unsigned char>(token[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
      for (std::size_t k = 1; k < length && i + k < token.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(token[i + k]) & 0x3F);
      if (!IsFrameGlyph(c) && std::string_view("-|+=#").find(token[i]) == std::string::npos)
        kept += token.substr(i, length);
      i += length;
    }
    if (kept.empty()) continue;
    words += (words.empty() ? "" : " ") + kept;
  }
  return words;
}

std::vector<std::string> WordLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (std::string words = Words(line); !words.empty()) lines.push_back(words);
  }
  return lines;
}

TEST(LineModeE2e, ADumbTerminalReadsFollowsFindsAndExports) {
  PtySession session(LineOptions("dumb"));
  ASSERT_TRUE(WaitForOutput(session, "-- line 23 of "));
  while (session.RawOutput().find(", the end -- ") == std::string::npos) {
    const std::size_t before = session.RawOutput().size();
    session.Send("n");
    ASSERT_TRUE(session.WaitUntil([&] { return session.RawOutput().size() > before; }));
    ASSERT_TRUE(WaitForOutput(session, " -- ", before));
  }
  const std::string read_through = session.RawOutput();

  // What was read is the document as text, in order, each line once, with the picks' notes
  // and the prompts between the pages.
  const CapturedRun as_text = RunCaptured({NOLVEX_BINARY});
  ASSERT_EQ(as_text.exit_code, 0);
  std::string heard;
  const std::regex prompt(R"(^-- line \d+ of \d+(, the end)? -- $)");
  const std::regex note(R"(  \(picks? [1-9](, [1-9])*\)$)");
  int prompts = 0, notes = 0;
  std::istringstream lines(read_through);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (std::regex_match(line, prompt)) {
      ++prompts;
      continue;
    }
    if (line == kIntro) continue;
    notes += std::regex_search(line, note);
    heard += std::regex_replace(line, note, "") + "\n";
  }
  EXPECT_EQ(WordLines(heard), WordLines(as_text.out));
  EXPECT_GE(prompts, 12);  // the guide's 298 lines in pages of 23
  EXPECT_GE(notes, 7);     // the menu's seven picks at least

  // A pick from the first page, a find, the help.
  std::size_t from = session.RawOutput().size();
  session.Send("t");
  ASSERT_TRUE(WaitForOutput(session, "-- line 23 of ", from));
  from = session.RawOutput().size();
  session.Send("2");
  ASSERT_TRUE(WaitForOutput(session, "2. Finding text", from));
  from = session.RawOutput().size();
  session.Send("f");
  ASSERT_TRUE(WaitForOutput(session, "Find: ", from));
  session.Send("SCHEMES\r");
  ASSERT_TRUE(WaitForOutput(session, "[[schemes]]", from));
  from = session.RawOutput().size();
  session.Send("l");  // back to the page the find left
  ASSERT_TRUE(WaitForOutput(session, "2. Finding text", from));
  from = session.RawOutput().size();
  session.Send("h");
  ASSERT_TRUE(WaitForOutput(session, "W                where you are", from));

  // The export, through the print dialog's questions as lines.
  char folder[] = "/tmp/nvx-XXXXXX";  // the field takes 28 characters
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/g.txt";
  from = session.RawOutput().size();
  session.Send("p");
  ASSERT_TRUE(WaitForOutput(session, "Send to <P>rinter or <F>ile ? ", from));
  session.Send("f");
  ASSERT_TRUE(WaitForOutput(session, "<S>creen only or <W>hole manuscript ? ", from));
  session.Send("w");
  ASSERT_TRUE(WaitForOutput(session, "Send special style characters to file ? (Y/N) ", from));
  session.Send("n");
  ASSERT_TRUE(WaitForOutput(session, "Send to file: [OUTFILE] ", from));
  session.Send(file + "\r");
  ASSERT_TRUE(WaitForOutput(session, "SENDING TO FILE", from));
  // The prompt after the job: the file is complete and closed.
  ASSERT_TRUE(WaitForOutput(session, "\n-- ", session.RawOutput().find("SENDING TO FILE", from)));
  const std::string exported = ReadFile(file);
  EXPECT_NE(exported.find("1. Reading and keys\r\n"), std::string::npos);
  std::remove(file.c_str());
  rmdir(folder);

  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(session.RawOutput().find('\x1b'), std::string::npos);
  EXPECT_EQ(session.RawOutput().find('\a'), std::string::npos);
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
}

TEST(LineModeE2e, AskedForOnATerminalThatCouldShowThePage) {
  SessionOptions options = LineOptions("xterm-256color");
  options.env = {"NOLVEX_LINES=1"};
  PtySession session(options);
  ASSERT_TRUE(WaitForOutput(session, "-- line 23 of "));
  const std::size_t from = session.RawOutput().size();
  session.Send("\x1b[B");  // Down as xterm sends it: the next line
  ASSERT_TRUE(WaitForOutput(session, "\n-- ", from));
  session.Send("q");
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(session.RawOutput().find('\x1b'), std::string::npos);
  EXPECT_FALSE(session.AltScreen());
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
}

// Ctrl-Z gives the terminal its own modes back until the program is continued; the reader
// then goes on where they were, in the line mode's key modes again.
TEST(LineModeE2e, CtrlZSuspendsAndTheReaderGoesOn) {
  SessionOptions options = LineOptions("dumb");
  options.job_control = true;
  PtySession session(options);
  ASSERT_TRUE(WaitForOutput(session, "-- line 23 of "));
  session.Send(kKeyCtrlZ);
  ASSERT_TRUE(session.WaitForStop());
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
  session.Signal(SIGCONT);
  const std::size_t from = session.RawOutput().size();
  session.Send("n");
  ASSERT_TRUE(WaitForOutput(session, "-- line 46 of ", from));
  session.Send("q");
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow()));
  EXPECT_EQ(session.RawOutput().find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace e2e
