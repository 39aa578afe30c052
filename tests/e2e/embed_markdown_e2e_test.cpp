// Markdown documents made into copies and read on the screen as their readers meet them: a
// README, a changelog and a manual whose sections link to each other (tests/e2e/markdown/),
// then this project's own README; the first page's menu, digits and Alt-digits to a
// section, the headings' underlines, wrapped paragraphs, a table, --view, and --extract
// giving the Markdown back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/embed_run.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

const std::string kFixtures = NOLVEX_SOURCE_DIR "/tests/e2e/markdown/";

std::string Rule(const char* glyph, int count) {
  std::string rule;
  for (int i = 0; i < count; ++i) rule += glyph;
  return rule;
}

// Alt and a digit, as terminals send it: Esc, then the digit.
std::string Alt(char digit) { return std::string(kKeyEsc) + digit; }

PtySession* Open(std::unique_ptr<PtySession>& session, const std::string& copy) {
  SessionOptions options;
  options.program = copy;
  session = std::make_unique<PtySession>(options);
  return session.get();
}

TEST_F(EmbedE2e, AReadmeBecomesACopyWhoseFirstPageIsAMenuOfItsSections) {
  MakeCopy(kFixtures + "readme.md", Path("tidy"));
  std::unique_ptr<PtySession> owner;
  PtySession& session = *Open(owner, Path("tidy"));
  ASSERT_TRUE(session.WaitForText("Tidy Notes"));
  EXPECT_TRUE(RowStartsWith(session, 2, "  1  Installing "));
  EXPECT_TRUE(RowStartsWith(session, 3, "  2  Using it "));
  EXPECT_TRUE(RowStartsWith(session, 4, "  3  Licence "));
  EXPECT_EQ(session.Cell(3, 2).foreground, 1) << "the digit of a pick is in the highlight colour";
  // A paragraph filled into 80 columns.
  EXPECT_EQ(session.RowText(6),
            "Tidy keeps a folder of plain-text notes in order: it sorts them by date, finds  ");
  EXPECT_EQ(session.Cell(24, 6).foreground, 1) << "**plain-text notes** in the highlight colour";
  EXPECT_EQ(session.Cell(1, 6).foreground, 0);

  session.Send("2");  // the pick with the digit 2: the section's heading on the top text row
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 2, "Using it "); }));
  EXPECT_EQ(session.RowText(3), Rule("─", 8) + std::string(72, ' '));
  EXPECT_EQ(session.Cell(1, 2).foreground, 1) << "a heading is emphasised";
  EXPECT_TRUE(RowStartsWith(session, 8, "┌──────────────┬───"));
  EXPECT_TRUE(RowStartsWith(session, 9, "│ Command      │ Does "));
  EXPECT_TRUE(RowStartsWith(session, 11,
                            "│ tidy sort    │ renames the notes by their first date  │   1.0 │"));
  EXPECT_TRUE(RowStartsWith(session, 16, "│ A note is any file that ends in .txt or .md"));

  session.Send(Alt('3'));  // Alt-3: the document's third pick, from anywhere
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 2, "Licence "); }));
  session.Send(Alt('0'));  // Alt-0: back to the menu
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 2, "  1  Installing "); }));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);

  const ToolRun back = Embed({"--extract", Path("tidy")});
  EXPECT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(back.out, ReadFile(kFixtures + "readme.md"));
}

TEST_F(EmbedE2e, AChangelogsVersionsAreItsMenuAndItsWidthIsTheAuthors) {
  // Through a pipe, where only --markdown says it is Markdown.
  RunSettings piped;
  piped.input = ReadFile(kFixtures + "changelog.md");
  const ToolRun made =
      Embed({"--markdown", "--width", "60", "--program", NOLVEX_BINARY, "-", "-o", Path("changes")},
            piped);
  ASSERT_EQ(made.exit_code, 0) << made.err;
  std::unique_ptr<PtySession> owner;
  PtySession& session = *Open(owner, Path("changes"));
  ASSERT_TRUE(session.WaitForText("Changelog"));
  EXPECT_TRUE(RowStartsWith(session, 2, "  1  1.2.0 - 2026-11-02 "));
  EXPECT_TRUE(RowStartsWith(session, 4, "  3  [1.0.0] - 2026-01-05 "));
  EXPECT_EQ(session.RowText(6),
            "All notable changes to Tidy are written down here. The" + std::string(26, ' '));
  session.Send(Alt('2'));
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 2, "1.1.0 - 2026-06-14 "); }));
  EXPECT_TRUE(RowStartsWith(session, 5, "Changed "));
  EXPECT_TRUE(RowStartsWith(session, 6, "·······"));
  EXPECT_TRUE(
      RowStartsWith(session, 8, "∙ tidy sort reads the first date in a note, not only one on"));
  EXPECT_TRUE(RowStartsWith(session, 9, "  its first line."));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);
  // Read again as it was made, the stored Markdown still makes the copy's document.
  EXPECT_EQ(Embed({"--extract", Path("changes")}).out, ReadFile(kFixtures + "changelog.md"));
}

TEST_F(EmbedE2e, AManualsOwnMenuOfLinksLeadsToItsSections) {
  // Previewed first, as an author would before making the copy.
  SessionOptions view;
  view.program = NOLVEX_EMBED_BINARY;
  view.args = {"--view", kFixtures + "linked.md", "--program", NOLVEX_BINARY};
  PtySession preview(view);
  ASSERT_TRUE(preview.WaitForText("The Tidy manual"));
  // The front matter's title and kind: the title row offers printing.
  EXPECT_TRUE(RowStartsWith(preview, 2, "This manual tells how Tidy finds dates"));
  EXPECT_TRUE(RowStartsWith(preview, 4, "  1  Dates "));
  EXPECT_TRUE(RowStartsWith(preview, 5, "     2  Formats "));
  EXPECT_TRUE(RowStartsWith(preview, 7, "  4  Questions "));
  preview.Send("2");
  ASSERT_TRUE(preview.WaitUntil([&] { return RowStartsWith(preview, 2, "Formats it reads "); }));
  EXPECT_TRUE(RowStartsWith(preview, 3, Rule("·", 16) + " "));
  preview.Send(Alt('4'));
  ASSERT_TRUE(preview.WaitUntil([&] { return RowStartsWith(preview, 2, "Questions "); }));
  preview.Send(kKeyEsc);
  EXPECT_EQ(preview.WaitForExit(), 0);
}

TEST_F(EmbedE2e, ThisProjectsReadmeMakesACopyAndThreeTimesItIsRefusedWithWhatToCut) {
  const std::string readme = ReadFile(NOLVEX_SOURCE_DIR "/README.md");
  WriteFile(Path("README.md"), readme);
  MakeCopy(Path("README.md"), Path("readme"));
  std::unique_ptr<PtySession> owner;
  PtySession& session = *Open(owner, Path("readme"));
  ASSERT_TRUE(session.WaitForText("Nolvex"));
  EXPECT_TRUE(RowStartsWith(session, 2, "  1  Two commands "));
  session.Send(Alt('1'));
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 2, "Two commands "); }));
  // Its sections past the eighth are on a menu of their own, at the end.
  session.Send(Alt('0'));
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 10, "  9  More sections "); }));
  std::vector<std::string> sections;
  for (std::size_t at = readme.find("\n## "); at != std::string::npos;
       at = readme.find("\n## ", at + 1))
    sections.push_back(readme.substr(at + 4, readme.find('\n', at + 1) - at - 4));
  ASSERT_GT(sections.size(), 9u) << "the README's sections no longer need a second menu";
  session.Send("9");
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 2, "More sections "); }));
  session.Send(std::to_string(sections.size() - 8));  // the last section
  ASSERT_TRUE(session.WaitUntil([&] { return RowStartsWith(session, 2, sections.back() + " "); }));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);

  // Its sections three times over, under the one title.
  const std::string body = readme.substr(readme.find('\n'));
  WriteFile(Path("THRICE.md"), readme + body + body);
  const ToolRun refused =
      Embed({"--program", NOLVEX_BINARY, Path("THRICE.md"), "-o", Path("thrice")});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find(": error: the document is "), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("over the 29999 it may have; the largest parts: \""),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"README.md", "THRICE.md", "readme"}));
}

}  // namespace
}  // namespace e2e
