// The line mode on a test machine whose display takes lines only: what the reader gets is the
// teletype text, compared line by line. Screens are 25 rows: pages of 23 lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "tests/support/program_run.h"

namespace {

using testing_support::Lines;
using testing_support::MakeImage;
using testing_support::NumberedLines;
using testing_support::RunProgram;
using testing_support::TestMachine;

namespace keys = platform::keys;

const std::string kIntro = "Line mode: N or Enter for the next page, H for help, Q to quit.";

TestMachine LineMachine() {
  TestMachine machine;
  machine.lines_only = true;
  return machine;
}

// The teletype text as lines, split at CR LF; a last line without its end (a prompt) too.
std::vector<std::string> TextLines(const TestMachine& machine) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < machine.teletype.size(); ++i) {
    const char c = machine.teletype[i];
    if (c == '\r' && i + 1 < machine.teletype.size() && machine.teletype[i + 1] == '\n') {
      lines.push_back(line);
      line.clear();
      ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> Numbered(int first, int last) {
  std::vector<std::string> lines;
  for (int n = first; n <= last; ++n) lines.push_back("Line " + std::to_string(n));
  return lines;
}

std::vector<std::string> Join(const std::vector<std::vector<std::string>>& parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(LineMode, ReadsOnAPageAtATimeWithoutWritingALineTwice) {
  TestMachine machine = LineMachine();
  machine.Type("n");
  machine.Extended(keys::kPgDn);
  machine.Type("\r");  // Enter alone: the last page
  machine.Type("n");   // nothing further: the prompt stands
  const auto result = RunProgram(machine, MakeImage(NumberedLines(60, "pTitle")));
  EXPECT_FALSE(result.exit_code);
  for (auto& l : TextLines(machine)) fprintf(stderr, "[%s]\n", l.c_str());
  EXPECT_EQ(TextLines(machine), Join({{"Title", kIntro},
                                      Numbered(1, 23),
                                      {"-- line 23 of 60 -- "},
                                      Numbered(24, 46),
                                      {"-- line 46 of 60 -- "},
                                      Numbered(47, 60),
                                      {"-- line 60 of 60, the end -- "}}));
  EXPECT_EQ(machine.teletype.find('\x07'), std::string::npos);
}

TEST(LineMode, EachKeyAndItsLetterDoTheSame) {
  struct Pair {
    const char* letter;
    bool extended;
    uint8_t key;
  } pairs[] = {
      {"n", true, keys::kPgDn},    {"b", true, keys::kPgUp},
      {"j", true, keys::kDown},    {"j", false, ' '},
      {"k", true, keys::kUp},      {"t", true, keys::kHome},
      {"e", true, keys::kEnd},     {"h", true, keys::kF1},
      {"m", true, keys::kAlt0},    {"g2", true, keys::AltDigit(2)},
      {"l", true, keys::kAltLeft}, {"l", false, keys::kBackspace},
      {"q", false, keys::kEsc},
  };
  std::string text =
      "Menu 1\x0f"
      "30 and 2\x0f"
      "50\r";
  for (int line = 2; line <= 200; ++line) text += "Line " + std::to_string(line) + "\r";
  // G asks for the digit on a line of its own; the rest is the same.
  const auto without_question = [](const TestMachine& machine) {
    std::vector<std::string> lines = TextLines(machine);
    std::erase_if(lines, [](const std::string& line) { return line.rfind("Pick (", 0) == 0; });
    return lines;
  };
  TestMachine before = LineMachine();
  before.Type("2n");
  RunProgram(before, MakeImage(text));
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(std::string(pair.letter) + " against key " + std::to_string(pair.key));
    // From the page after a jump to line 50, so that every move has lines to write.
    TestMachine by_letter = LineMachine();
    TestMachine by_key = LineMachine();
    for (TestMachine* machine : {&by_letter, &by_key}) machine->Type("2n");
    by_letter.Type(pair.letter);
    if (pair.extended) {
      by_key.Extended(pair.key);
    } else {
      by_key.Type(std::string(1, static_cast<char>(pair.key)));
    }
    const auto letter_run = RunProgram(by_letter, MakeImage(text));
    const auto key_run = RunProgram(by_key, MakeImage(text));
    EXPECT_EQ(without_question(by_letter), without_question(by_key));
    EXPECT_GT(by_letter.teletype.size(), before.teletype.size());  // the key did something
    EXPECT_EQ(letter_run.exit_code, key_run.exit_code);
  }
}

TEST(LineMode, LinesAreWrittenAsPlainText) {
  const std::string text = Lines({
      "\xc9\xcd\xcd\xcd\xcd\xbb",             // a frame's top: left out
      "\xba  Boxed text \xb3 more  \xba   ",  // edges left out, the inner bar a stand-in
      "\tTabbed \x03"
      "bold\x04 and \x10italic\x11",
      "Go on: 2\x0f"
      "5 or 3\x0f"
      "6, not 4",
      "",
      "   ",
      "Arrows \x18\x19 stay",
  });
  TestMachine machine = LineMachine();
  RunProgram(machine, MakeImage(text));
  const std::vector<std::string> lines = TextLines(machine);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 7),
            (std::vector<std::string>{"  Boxed text | more", "        Tabbed bold and italic",
                                      "Go on: 2 or 3, not 4  (picks 2, 3)", "", "",
                                      "Arrows \x18\x19 stay"}));
}

TEST(LineMode, PicksJumpAndTheWayBackReturns) {
  std::string text =
      Lines({"Start 2\x0f"
             "40",
             "Bad 3\x0f"
             "999"});
  for (int line = 3; line <= 70; ++line) text += "Line " + std::to_string(line) + "\r";
  TestMachine machine = LineMachine();
  machine.Type("2");  // 1 -> 40
  machine.Type("3");  // no pick 3 on lines 40..62
  machine.Type("L");  // back to the first page
  machine.Type("3");  // invalid target
  RunProgram(machine, MakeImage(text));
  const std::vector<std::string> lines = TextLines(machine);
  const std::vector<std::string> expected = Join({
      {kIntro, "Start 2  (pick 2)", "Bad 3  (pick 3)"},
      Numbered(3, 23),
      {"-- line 23 of 70 -- "},
      Numbered(40, 62),
      {"-- line 62 of 70 -- "},  // the 3 wrote nothing: the prompt stands
      {"Start 2  (pick 2)", "Bad 3  (pick 3)"},
      Numbered(3, 23),
      // The terminal leaves the bell out.
      {"-- line 23 of 70 -- \x07", "Invalid line number", "-- line 23 of 70 -- "},
  });
  EXPECT_EQ(lines, expected);
}

// Keys typed ahead of a prompt are shown after it, as the display did not show them there.
TEST(LineMode, FindMarksTheMatchAndStartsItsPageThere) {
  std::string text = NumberedLines(80);
  TestMachine machine = LineMachine();
  machine.Type("f");
  machine.Type("ine 5\r");
  machine.Type("r");
  machine.Type("fnowhere\r");
  RunProgram(machine, MakeImage(text));
  const std::vector<std::string> lines = TextLines(machine);
  std::vector<std::string> after_first_page(lines.begin() + 25, lines.end());
  const std::vector<std::string> expected = Join({
      {"Find: ine 5", "L[[ine 5]]"},
      Numbered(6, 27),
      {"-- line 27 of 80 -- ", "L[[ine 5]]0"},
      Numbered(51, 72),
      {"-- line 72 of 80 -- ", "Find: [ine 5] nowhere", "NOT FOUND", "-- line 72 of 80 -- "},
  });
  EXPECT_EQ(after_first_page, expected);
}

TEST(LineMode, ALineEndSentWithAKeyOnlyEndsItsLine) {
  // As an editor's shell buffer sends keys: a whole line at a time, typed after the prompt and
  // shown there already, with its line end.
  TestMachine whole_lines = LineMachine();
  whole_lines.TypeAfterTeletype("-- line 23 of 60 -- ", "n\n");
  whole_lines.TypeAfterTeletype("-- line 46 of 60 -- ", "x\n");  // no command: a new prompt
  whole_lines.TypeAfterTeletype("-- line 46 of 60 -- -- ", "g");
  whole_lines.TypeAfterTeletype("Pick (1 to 9, 0 the main menu): ", "1\n");
  std::string text =
      "Menu 1\x0f"
      "30\r";
  for (int line = 2; line <= 60; ++line) text += "Line " + std::to_string(line) + "\r";
  RunProgram(whole_lines, MakeImage(text));
  // The program writes no line end of its own after a prompt; a key typed ahead of a prompt
  // (the g's digit would be) is shown after it.
  EXPECT_EQ(TextLines(whole_lines),
            Join({{kIntro, "Menu 1  (pick 1)"},
                  Numbered(2, 23),
                  {"-- line 23 of 60 -- Line 24"},
                  Numbered(25, 46),
                  {"-- line 46 of 60 -- -- ", "Pick (1 to 9, 0 the main menu): Line 30"},
                  Numbered(31, 52),
                  {"-- line 52 of 60 -- "}}));

  TestMachine typed_ahead = LineMachine();
  typed_ahead.Type("g1\n");
  RunProgram(typed_ahead, MakeImage(text));
  const std::vector<std::string> lines = TextLines(typed_ahead);
  ASSERT_GE(lines.size(), 28u);
  EXPECT_EQ(lines[25], "Pick (1 to 9, 0 the main menu): 1");
  EXPECT_EQ(lines[26], "Line 30");
}

TEST(LineMode, ExportGoesThroughTheDialogAsLines) {
  const std::string text =
      "fExported\rLine 1\r\x03"
      "Bold\x04\r";
  TestMachine lines = LineMachine();
  lines.Type("p");
  lines.Type("f");
  lines.Type("w");
  lines.Type("y");
  lines.Type("out.txt\r");
  RunProgram(lines, MakeImage(text));
  TestMachine page;
  page.Type("pfwy");
  page.Type("out.txt\r");
  RunProgram(page, MakeImage(text));

  ASSERT_EQ(lines.files.count("out.txt"), 1u);
  EXPECT_EQ(lines.files["out.txt"], page.files["out.txt"]);
  const std::vector<std::string> written = TextLines(lines);
  EXPECT_EQ(std::vector<std::string>(written.begin() + 5, written.end()),
            (std::vector<std::string>{
                "Send to <P>rinter or <F>ile ? F", "<S>creen only or <W>hole manuscript ? W",
                "Send special style characters to file ? (Y/N) Y",
                "Send to file: [OUTFILE] out.txt", "SENDING TO FILE", "-- "}));
}

TEST(LineMode, ATypedTextLongerThanItsFieldIsAskedAgain) {
  TestMachine machine = LineMachine();
  machine.Type("pfwn");
  machine.Type(std::string(29, 'x') + "\r");
  machine.Type("short.txt\r");
  RunProgram(machine, MakeImage("fExported\rLine 1\r"));
  EXPECT_EQ(machine.files.count(std::string(28, 'x')), 0u);
  EXPECT_EQ(machine.files.count("short.txt"), 1u);
  EXPECT_NE(machine.teletype.find("Send to file: [OUTFILE] " + std::string(28, 'x') +
                                  "\r\n(at most 28 characters) short.txt\r\n"),
            std::string::npos);
}

TEST(LineMode, HelpIsAShortListAndEscQuits) {
  TestMachine machine = LineMachine();
  machine.Type("h");
  machine.Type("\x1b");
  const auto result = RunProgram(machine, MakeImage(NumberedLines(5, "pTitle")));
  EXPECT_EQ(result.exit_code, 0);
  const std::vector<std::string> lines = TextLines(machine);
  const std::string all = machine.teletype;
  for (const char* topic : {"N, Enter, PgDn", "L, Backspace, Alt-Left", "G and 1 to 9", "Q, Esc",
                            "  P                print\r\n"}) {
    EXPECT_NE(all.find(topic), std::string::npos) << topic;
  }
  EXPECT_EQ(lines.back(), "-- ");  // Esc ended the prompt's line before the end
  EXPECT_EQ(all.substr(all.size() - 2), "\r\n");
}

}  // namespace
