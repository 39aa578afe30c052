// The built program on the command line as a shell gives it: --help and --version, the
// document written as text into a pipe or a file, keys from /dev/tty with standard input
// redirected, and the one refusal left, when there is no terminal at all.
#include <gtest/gtest.h>
#include <iconv.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/captured_run.h"
#include "tests/e2e/document_copy.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

using namespace std::string_literals;

// Code page 437 text in UTF-8 by the system's own converter: an oracle independent of the
// program's glyph table, for the printable bytes (it maps control bytes to controls).
std::string SystemCp437ToUtf8(const std::string& bytes) {
  iconv_t converter = iconv_open("UTF-8", "CP437");
  if (converter == reinterpret_cast<iconv_t>(-1)) return "iconv has no CP437";
  std::string in = bytes, out(bytes.size() * 4, '\0');
  char* in_at = in.data();
  char* out_at = out.data();
  std::size_t in_left = in.size(), out_left = out.size();
  iconv(converter, &in_at, &in_left, &out_at, &out_left);
  iconv_close(converter);
  out.resize(out.size() - out_left);
  return out;
}

std::string ByteRange(int first, int last) {
  std::string bytes;
  for (int byte = first; byte <= last; ++byte) bytes += static_cast<char>(byte);
  return bytes;
}

TEST(CommandLine, DocumentIntoAPipeIsItsTextWithEveryByteAGlyph) {
  const std::string controls =
      "\x01\x02\x07\x08\x0A\x0B\x0C\x0E\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F";
  const std::string raw =
      "#Every byte \x06"
      "kind\r"s +
      "A\tB\r" +
      "\x06"
      "bold\x05 \x03under\x04 \x10italic\x11\r" +
      "\x06"
      "1\x05\x0F"
      "3  a pick, \x0F"
      "12345 a long target\r" +
      controls + "|" + '\0' + "|\x7F\r" + "\x1B[31mred\x1B[0m \x1B]0;title\x07\r" + "\r" +
      ByteRange(0x20, 0x5F) + "\r" + ByteRange(0x60, 0x7E) + "\r" + ByteRange(0x80, 0xBF) + "\r" +
      ByteRange(0xC0, 0xFF) + "\r";
  const DocumentCopy copy(raw);
  ASSERT_TRUE(copy.ok());
  const std::string expected =
      "Every byte ♠kind\n"
      "A\tB\n"
      "bold under italic\n"
      "1  a pick,  a long target\n"
      "☺☻•◘◙♂♀♫↕‼¶§▬↨↑↓→←∟↔▲▼| |⌂\n"
      "←[31mred←[0m ←]0;title•\n"
      "\n" +
      SystemCp437ToUtf8(ByteRange(0x20, 0x5F)) + "\n" + SystemCp437ToUtf8(ByteRange(0x60, 0x7E)) +
      "\n" + SystemCp437ToUtf8(ByteRange(0x80, 0xBF)) + "\n" +
      SystemCp437ToUtf8(ByteRange(0xC0, 0xFF)) + "\n";
  const CapturedRun run = RunCaptured({copy.program()});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
  // A colour scheme changes nothing in text; a parameter that names none gets its answer.
  EXPECT_EQ(RunCaptured({copy.program(), "7"}).out, expected);
  const CapturedRun answer = RunCaptured({copy.program(), "19"});
  EXPECT_EQ(answer.exit_code, 0);
  EXPECT_EQ(answer.out, "\nValid colours 0..18\n");
}

TEST(CommandLine, BuiltInGuideAsTextHasNoControlBytes) {
  const CapturedRun run = RunCaptured({NOLVEX_BINARY});
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "Nolvex ─ the guide to this program and to documents of your own");
  EXPECT_GT(std::count(run.out.begin(), run.out.end(), '\n'), 100);
  for (const char byte : run.out) {
    const auto value = static_cast<unsigned char>(byte);
    ASSERT_TRUE(value >= 0x20 || byte == '\t' || byte == '\n') << "control byte " << int(value);
  }
}

TEST(CommandLine, TextThatCannotBeWrittenIsAnErrorOnOneLine) {
  struct Case {
    std::string command, err;
  };
  for (const Case& c : std::vector<Case>{
           {NOLVEX_BINARY, "nolvex: cannot write the document: No space left on device\n"},
           {NOLVEX_BINARY " --help",
            "nolvex: cannot write the standard output: No space left on device\n"},
           {NOLVEX_BINARY " --version",
            "nolvex: cannot write the standard output: No space left on device\n"},
           {NOLVEX_BINARY " xyz",
            "nolvex: cannot write the standard output: No space left on device\n"},
           {NOLVEX_EMBED_BINARY " --help",
            "nolvex-embed: cannot write the standard output: No space left on device\n"},
           {NOLVEX_EMBED_BINARY " --version",
            "nolvex-embed: cannot write the standard output: No space left on device\n"},
       }) {
    const CapturedRun run = RunCaptured({"/bin/sh", "-c", c.command + " > /dev/full"});
    EXPECT_EQ(run.exit_code, 1) << c.command;
    EXPECT_EQ(run.err, c.err) << c.command;
  }
  // Past a file-size limit too: a refusal said in one line, not a death by SIGXFSZ.
  char folder[] = "/tmp/nolvex-text-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/guide.txt";
  const CapturedRun limited =
      RunCaptured({"/bin/sh", "-c", "ulimit -f 1; " NOLVEX_BINARY " > " + file});
  EXPECT_EQ(limited.exit_code, 1);
  EXPECT_EQ(limited.err, "nolvex: cannot write the document: File too large\n");
  std::remove(file.c_str());
  rmdir(folder);
}

TEST(CommandLine, HelpAndVersionComeBeforeTheColourParameter) {
  const CapturedRun version = RunCaptured({NOLVEX_BINARY, "--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "nolvex " NOLVEX_VERSION "\n");
  const CapturedRun help = RunCaptured({NOLVEX_BINARY, "--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("usage: nolvex [SCHEME]\n", 0), 0u) << help.out;
  for (const char* topic :
       {"Esc", "NOLVEX_PRINTER", "NOLVEX_MOUSE", "Mouse", "NO_COLOR", "Exit status", "/dev/tty"}) {
    EXPECT_NE(help.out.find(topic), std::string::npos) << topic;
  }
  EXPECT_EQ(help.err, "");

  // On a terminal too: the answer is plain lines, with no full-screen mode entered.
  SessionOptions options;
  options.program = NOLVEX_BINARY;
  options.args = {"--version"};
  PtySession session(options);
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(session.RawOutput(), "nolvex " NOLVEX_VERSION "\r\n");
}

// A copy made for a document speaks as the name it was started as, and says what it is.
TEST(CommandLine, ACopyNamesItself) {
  DocumentCopy copy("pApt readme\rA line\r", "apt-readme");
  ASSERT_TRUE(copy.ok());
  const CapturedRun help = RunCaptured({copy.program(), "--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("usage: apt-readme [SCHEME]\n       apt-readme --help | --version\n", 0),
            0u)
      << help.out;
  EXPECT_NE(help.out.find("apt-readme is a Nolvex copy"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("apt-readme > document.txt"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("nolvex >"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("usage: nolvex"), std::string::npos) << help.out;
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;

  const CapturedRun version = RunCaptured({copy.program(), "--version"});
  EXPECT_EQ(version.out, "apt-readme (a Nolvex copy) " NOLVEX_VERSION "\n");

  const CapturedRun full = RunCaptured({"/bin/sh", "-c", copy.program() + " --help > /dev/full"});
  EXPECT_EQ(full.err, "apt-readme: cannot write the standard output: No space left on device\n");
  SessionOptions unknown_terminal;
  unknown_terminal.program = copy.program();
  unknown_terminal.term = "no-such-terminal";
  PtySession refused(unknown_terminal);
  EXPECT_EQ(refused.WaitForExit(), 1);
  EXPECT_EQ(refused.RawOutput().rfind("apt-readme cannot drive this terminal", 0), 0u)
      << refused.RawOutput();
}

// The usage texts are read in the 80-column terminals the program is made for: no line
// may wrap there.
TEST(CommandLine, HelpFitsAnEightyColumnTerminal) {
  for (const char* program : {NOLVEX_BINARY, NOLVEX_EMBED_BINARY}) {
    const CapturedRun help = RunCaptured({program, "--help"});
    ASSERT_EQ(help.exit_code, 0) << program;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), 79u) << program << ": " << line;
    }
  }
}

// Standard input from a file, closed (the terminal then opens as descriptor 0 itself), or the
// terminal opened for writing only, from which no key can be read.
TEST(CommandLine, KeysComeFromTheTerminalWhenStandardInputIsRedirected) {
  for (const char* redirection : {"</dev/null", "<&-", "0>/dev/tty"}) {
    SessionOptions options;
    options.program = "/bin/sh";
    options.args = {"-c", std::string("exec \"$0\" ") + redirection, NOLVEX_BINARY};
    PtySession session(options);
    ASSERT_TRUE(session.WaitForText("Reading and keys")) << redirection;
    const std::string first_page_row = session.RowText(2);
    session.Send(kKeyPgDn);
    ASSERT_TRUE(session.WaitUntil([&] { return session.RowText(2) != first_page_row; }))
        << redirection;
    session.Send(kKeyEsc);
    EXPECT_EQ(session.WaitForExit(), 0) << redirection;
    EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow())) << redirection;
  }
}

// The terminal opened for reading only as standard output takes no frame: said, not run blind.
TEST(CommandLine, AnOutputTerminalThatCannotBeWrittenIsAnError) {
  SessionOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", "exec \"$0\" 1</dev/tty", NOLVEX_BINARY};
  PtySession session(options);
  EXPECT_TRUE(session.WaitForText("nolvex: cannot write the document: Bad file descriptor"))
      << session.RawOutput();
  EXPECT_EQ(session.WaitForExit(), 1);
}

TEST(CommandLine, NoTerminalAtAllIsOneLineAndExitOne) {
  CapturedRunOptions options;
  options.stdout_on_foreign_terminal = true;  // output a terminal, but no keys: no /dev/tty
  const CapturedRun run = RunCaptured({NOLVEX_BINARY}, options);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("/dev/tty"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace e2e
