// Pasted text reflowed (--wrap) and TABs set to tab stops (--expand-tabs): the document lines
// each source makes, and diagnostics that still name the source's own lines and columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/document_source/source_form.h"

namespace {

tools::SourceForm Form(bool wrap, bool expand_tabs, int width = 80) {
  tools::SourceForm form;
  form.wrap = wrap;
  form.expand_tabs = expand_tabs;
  form.width = width;
  return form;
}

// The document's lines, each without its CR.
std::vector<std::string> DocumentLines(const std::string& source, const tools::SourceForm& form) {
  const tools::SourceResult result = tools::ReadAuthorSource(source, form);
  EXPECT_TRUE(result.errors.Empty()) << source;
  std::vector<std::string> lines;
  if (!result.document) return lines;
  const std::string& text = result.document->text;
  for (std::size_t start = 0, cr; (cr = text.find('\r', start)) != std::string::npos;
       start = cr + 1)
    lines.push_back(text.substr(start, cr - start));
  return lines;
}

const std::string kLong =
    "Pasted text keeps each paragraph on one long line, far past the eighty columns a row holds.";

TEST(PlainReflow, ParagraphsAreFilledAndLaidOutLinesKeepTheirBreaks) {
  const struct {
    std::string source;
    tools::SourceForm form;
    std::vector<std::string> lines;
  } cases[] = {
      {kLong + "\nand its next line\n",
       Form(true, false),
       {"Pasted text keeps each paragraph on one long line, far past the eighty columns a",
        "row holds. and its next line"}},
      {"one\ntwo  three\n\nfour\n", Form(true, false), {"one two three", "", "four"}},
      {kLong + "\n",
       Form(true, false, 40),
       {"Pasted text keeps each paragraph on one", "long line, far past the eighty columns a",
        "row holds."}},
      // A list item gets a hanging indent; an indented line and a line with a TAB stay.
      {"- " + kLong + "\n  indented, kept\nName\tValue\n",
       Form(true, false),
       {"- Pasted text keeps each paragraph on one long line, far past the eighty columns",
        "  a row holds.", "  indented, kept", "Name\tValue"}},
      {"12) numbered item " + kLong + "\n",
       Form(true, false),
       {"12) numbered item Pasted text keeps each paragraph on one long line, far past",
        "    the eighty columns a row holds."}},
      // The header stays; emphasis and picks take no columns.
      {"#title: A title that is not reflowed\n{b}" + std::string(40, 'b') + "{/b} " +
           std::string(39, 'c') + " d\n",
       Form(true, false),
       {"#A title that is not reflowed",
        "\x06" + std::string(40, 'b') + "\x05 " + std::string(39, 'c'), "d"}},
      // Emphasis that a break falls inside ends on the line and begins again on the next.
      {"{b}bold words that wrap{/b} {/i}{{b}\n",
       Form(true, false, 15),
       {"\x06"
        "bold words that\x05",
        "\x06"
        "wrap\x05 \x11{b}"}},
      // A word wider than a line goes on where the line ends.
      {std::string(90, 'w') + "\n",
       Form(true, false),
       {std::string(80, 'w'), std::string(10, 'w')}},
      // Tab stops every 8 columns, counted as the page shows the line.
      {"a\tb\n{b}name{/b}\tvalue\t!\n\tx\n",
       Form(false, true),
       {"a       b", "\x06name\x05    value   !", "        x"}},
      {"Name\tValue\r\n" + kLong + "\r\n",
       Form(true, true),
       {"Name    Value",
        "Pasted text keeps each paragraph on one long line, far past the eighty columns a",
        "row holds."}},
  };
  for (const auto& c : cases) EXPECT_EQ(DocumentLines(c.source, c.form), c.lines) << c.source;
}

TEST(PlainReflow, DiagnosticsNameTheSourcesOwnPlaces) {
  // The € on source line 2 ends up on document line 1; the wide kept line is source line 4.
  const std::string source =
      "#title: T\nfirst words\nand € then\n\n\t" + std::string(76, 'x') + "\n";
  const tools::SourceResult result = tools::ReadAuthorSource(source, Form(true, true));
  ASSERT_EQ(result.errors.Count(), 2u);
  const tools::Diagnostic& euro = result.errors.Shown()[0];
  EXPECT_EQ(std::pair(euro.line, euro.column), std::pair(3, 5));
  const tools::Diagnostic& wide = result.errors.Shown()[1];
  EXPECT_EQ(std::pair(wide.line, wide.column), std::pair(5, 74));
  EXPECT_EQ(wide.message, "line 5 is 84 columns wide, 4 over the 80 a row holds");
}

TEST(SourceForm, WordsNameTheFormAndComeBackAsIt) {
  tools::SourceForm markdown;
  markdown.kind = tools::SourceKind::kMarkdown;
  markdown.width = 60;
  markdown.status = 0x4E;
  const struct {
    tools::SourceForm form;
    std::string words;
  } cases[] = {
      {{}, ""},
      {Form(true, false), "wrap"},
      {Form(true, true, 72), "wrap expand-tabs width=72"},
      {markdown, "markdown width=60 status=4E"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tools::FormWords(c.form), c.words);
    EXPECT_EQ(tools::ParseFormWords(c.words), c.form) << c.words;
  }
  for (const char* unknown : {"wrap sideways", "width=10", "width=8x", "status=4"})
    EXPECT_FALSE(tools::ParseFormWords(unknown)) << unknown;
  EXPECT_TRUE(tools::IsMarkdownName("README.MD"));
  EXPECT_TRUE(tools::IsMarkdownName("notes.markdown"));
  EXPECT_FALSE(tools::IsMarkdownName("md"));
}

}  // namespace
