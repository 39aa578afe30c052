// Markdown read into a document: one form a case and the document lines it becomes, the
// menus of picks and their targets, and every message naming its place in the Markdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/utf8.h"
#include "tools/document_source/code_page_437.h"
#include "tools/document_source/markdown_source.h"

namespace {

// The document's lines as an author reads them: style codes and targets in the notation,
// code page 437 as UTF-8; a title line first as "title: kind text".
std::vector<std::string> Shown(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  // A text whose first byte is one of these is taken to have a title. That is why the converter
  // must put an empty title line before a first line such as "print this".
  if (!text.empty() && (text[0] == '#' || text[0] == 'p' || text[0] == 'f')) {
    const std::size_t cr = text.find('\r');
    // Leaves out the kind letter and the CR. An empty title still shows the space after its kind,
    // as "title: # ".
    lines.push_back("title: " + text.substr(0, 1) + " " + text.substr(1, cr - 1));
    at = cr + 1;
  }
  for (; at < text.size(); ++at) {
    // char may be signed, so the byte is made unsigned before it is compared with 0x80 and looked
    // up in the code page.
    const auto byte = static_cast<uint8_t>(text[at]);
    switch (byte) {
      case '\r':
        // A line is handed over only at its CR, so an empty line shows as an empty string.
        lines.push_back(line);
        line.clear();
        break;
      case 6:
        line += "{b}";
        break;
      case 5:
        line += "{/b}";
        break;
      case 16:
        line += "{i}";
        break;
      case 17:
        line += "{/i}";
        break;
      case 3:
        line += "{u}";
        break;
      case 4:
        line += "{/u}";
        break;
      case 15:
        line += "{->";
        // Reads ahead for the digits of the target and leaves at on the last of them, so the
        // loop's own step moves to the byte after. Byte 15 followed by "12" and a space becomes
        // "{->12}" and the space.
        while (at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9')
          line += text[++at];
        line += "}";
        break;
      default:
        // Bytes below 0x80 not handled above stand for themselves; the upper half goes through the
        // code page table, so that expected lines can be written with "─" or "é".
        platform::AppendUtf8(line, byte < 0x80 ? char32_t{byte} : tools::Cp437ToUnicode(byte));
    }
  }
  return lines;
}

std::string Described(const tools::DiagnosticList& list) {
  std::string out;
  // One line per message, as "line:column message", so a test can compare the whole list or cut
  // out the first entry at its newline.
  for (const tools::Diagnostic& d : list.Shown())
    out += std::to_string(d.line) + ":" + std::to_string(d.column) + " " + d.message + "\n";
  return out;
}

std::vector<std::string> Converted(const std::string& markdown, int width = 80) {
  const tools::SourceResult result = tools::ReadMarkdown(markdown, {.width = width});
  // A function that returns a value cannot use ASSERT, so the failure is recorded and the run goes
  // on. The next line then returns no lines when there is no document, instead of reading an empty
  // result.
  EXPECT_TRUE(result.errors.Empty()) << markdown << "\n" << Described(result.errors);
  return result.document ? Shown(result.document->text) : std::vector<std::string>{};
}

const std::string kRule80 = [] {
  std::string rule;
  // The rule character takes several bytes in UTF-8, so the string cannot be made by repeating one
  // char.
  for (int i = 0; i < 80; ++i) rule += "─";
  return rule;
}();

TEST(MarkdownSource, EachFormBecomesTheDocumentsOwnMeans) {
  // Rows without a width are laid out at 80. At width 20, "one two three four" takes 18 columns
  // and "five" would make 23, so it wraps, while "five six seven eight" fills exactly 20. The
  // 79-column code line keeps one space of indent, 79 + 1 = 80, where the short block has four. In
  // the last table the borders and the first column leave 11 columns for the second cell's text,
  // so "three four" fits and "what it does", with 12, wraps.
  const struct {
    std::string markdown;
    std::vector<std::string> lines;
    int width = 80;
  } cases[] = {
      {"# The title\n\nText.\n", {"title: # The title", "Text."}},
      {"---\ntitle: From the front\nkind: f\n---\n# A heading\n",
       {"title: f From the front", "{b}A heading{/b}", "═════════"}},
      {"Just text.\n", {"Just text."}},
      // Without a title, a first line that would read as one gets an empty title line.
      {"print this\n", {"title: # ", "print this"}},
      {"#include: x\n", {"title: # ", "#include: x"}},
      {"---\nstatus: 4E\n---\ntext\n", {"text"}},
      {"one two three four five six seven\neight nine ten\n",
       {"one two three four", "five six seven eight", "nine ten"},
       20},
      {"**strong** *emphasis* `code` {b}\n", {"{b}strong{/b} {i}emphasis{/i} {u}code{/u} {b}"}},
      // The page shows one emphasis at a time: the outer one comes back after the inner.
      {"**bold *both* bold**\n", {"{b}bold {i}both{/i}{b} bold{/b}"}},
      // Emphasis open at a line's end is closed there and opened again on the next line.
      {"**one two three four five**\n", {"{b}one two three{/b}", "{b}four five{/b}"}, 15},
      {"a  \nb\\\nc\n", {"a", "b", "c"}},
      {"## Sub heading\n\n### Deeper\n",
       {"{b}Sub heading{/b}", "───────────", "", "{b}Deeper{/b}", "······"}},
      {"- one\n- two\n  - deeper\n    - deepest\n",
       {"∙ one", "∙ two", "  ─ deeper", "    · deepest"}},
      {"9. nine\n10. ten\n", {" 9. nine", "10. ten"}},
      {"- [x] done\n- [ ] to do\n", {"∙ [√] done", "∙ [ ] to do"}},
      {"- a long item that has to wrap onto a second line\n",
       {"∙ a long item that", "  has to wrap onto a", "  second line"},
       20},
      {"> quoted words that wrap\n>\n> second\n",
       {"│ quoted words that", "│ wrap", "│", "│ second"},
       20},
      {"```c\nint\tx;\n\n  y\n```\n", {"    int     x;", "", "      y"}},
      // A code block as wide as the row is not indented, and never wrapped.
      {"```\n" + std::string(79, 'c') + "\n```\n", {" " + std::string(79, 'c')}},
      {"---\n", {kRule80}},
      {"[the site](https://example.org) <https://example.org> ![a logo](logo.png)\n",
       {"the site (https://example.org) https://example.org a logo"}},
      {"~~gone~~ &amp; &#65; &nbsp;x\n", {"~~gone~~ & A \u00A0x"}},
      {"<div>\nblock\n</div>\n\nkept <b>bold</b> text\n", {"kept bold text"}},
      {"| a | b |\n|---|--:|\n| one | 2 |\n",
       {"┌─────┬───┐", "│ {b}a{/b}   │ {b}b{/b} │", "├─────┼───┤", "│ one │ 2 │", "└─────┴───┘"}},
      // Too wide: the widest column is narrowed and its cells wrapped.
      {"| name | what it does |\n|---|---|\n| x | one two three four five six |\n",
       {"┌──────┬─────────────┐", "│ {b}name{/b} │ {b}what it{/b}     │",
        "│      │ {b}does{/b}        │", "├──────┼─────────────┤", "│ x    │ one two     │",
        "│      │ three four  │", "│      │ five six    │", "└──────┴─────────────┘"},
       22},
  };
  for (const auto& c : cases) EXPECT_EQ(Converted(c.markdown, c.width), c.lines) << c.markdown;
}

TEST(MarkdownSource, TopLevelSectionsAndLinkListsBecomeMenusOfPicks) {
  const std::string markdown =
      "# Guide\n\nIntro.\n\n## Making a copy\n\nText.\n\n## Über & more\n\n"
      "- [Copies](#making-a-copy)\n  - [More](#über--more)\n\n## Making a copy\n";
  EXPECT_EQ(Converted(markdown), (std::vector<std::string>{"title: # Guide",
                                                           "  {b}1{/b}{->7}  Making a copy",
                                                           "  {b}2{/b}{->12}  Über & more",
                                                           "  {b}3{/b}{->18}  Making a copy",
                                                           "",
                                                           "Intro.",
                                                           "",
                                                           "{b}Making a copy{/b}",
                                                           "─────────────",
                                                           "",
                                                           "Text.",
                                                           "",
                                                           "{b}Über & more{/b}",
                                                           "───────────",
                                                           "",
                                                           "  {b}1{/b}{->7}  Copies",
                                                           "     {b}2{/b}{->12}  More",
                                                           "",
                                                           "{b}Making a copy{/b}",
                                                           "─────────────"}));
  // A menu of the author's own before the first section stands in for the one made.
  EXPECT_EQ(Converted("- [B](#b)\n\n## A\n\n## B\n")[0], "  {b}1{/b}{->6}  B");
  // Past nine sections the ninth pick leads to a menu of the others at the end; in a list of
  // links, an entry past the ninth has no digit.
  std::string many, links;
  // Each section is a bare heading, which becomes a heading line, its underline and a blank line.
  // Starts therefore lie three lines apart, which the targets below rely on.
  for (int i = 1; i <= 10; ++i) {
    many += "## S" + std::to_string(i) + "\n";
    links += "- [S" + std::to_string(i) + "](#s" + std::to_string(i) + ")\n";
  }
  const std::vector<std::string> lines = Converted(many);
  // Nine picks and a blank line, ten sections of three lines, then the closing menu's heading,
  // underline, blank line and two picks: 10 + 30 + 5 = 45.
  ASSERT_EQ(lines.size(), 45u);
  EXPECT_EQ(lines[7], "  {b}8{/b}{->32}  S8");
  EXPECT_EQ(lines[8], "  {b}9{/b}{->41}  More sections");
  EXPECT_EQ(std::vector<std::string>(lines.end() - 6, lines.end()),
            (std::vector<std::string>{"", "{b}More sections{/b}", "─────────────", "",
                                      "  {b}1{/b}{->35}  S9", "  {b}2{/b}{->38}  S10"}));
  // The list has ten entries and a blank line, one line more than the menu made for the sections,
  // so S9 moves from 35 to 36.
  const std::vector<std::string> menu = Converted(links + "\n" + many);
  EXPECT_EQ(menu[8], "  {b}9{/b}{->36}  S9");
  EXPECT_EQ(menu[9], "  ∙  S10");
}

TEST(MarkdownSource, DeepNestingIsLaidOutAtTheDeepestLevelARowHasRoomFor) {
  std::string bars;
  // Each quote level takes two columns, so these 24 levels use 48 of the 80 and leave 32 for text.
  // The 5000 levels in the source must all end up at this depth.
  for (int i = 0; i < 24; ++i) bars += "│ ";
  std::string quotes, emphasis;
  for (int i = 0; i < 5000; ++i) quotes += "> ";
  // Thousands of opened emphases that are not closed; Converted fails the test if this gives an
  // error.
  for (int i = 0; i < 3000; ++i) emphasis += "*a ";
  const std::vector<std::string> lines = Converted(quotes + "deep\n\n" + emphasis + "\n");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), bars + "deep");
  // A link to the title's heading leads to the first line.
  EXPECT_EQ(Converted("# Top\n\n- [Top](#top)\n"),
            (std::vector<std::string>{"title: # Top", "  {b}1{/b}{->1}  Top"}));
}

TEST(MarkdownSource, MessagesNameTheirPlaceInTheMarkdown) {
  // Lines and columns count from 1 in the Markdown as written, with its markup: in "| x € |" the
  // sign is at column 5. Columns count characters, not bytes. For the code line of 83 the place is
  // column 81, the first one that does not fit. The literal with \x1b is split because the b after
  // it would be read as part of the escape.
  const struct {
    std::string markdown;
    std::string first;  // the first error, "line:column message"
  } cases[] = {
      {"# T\n\nSome text\nwith € in it.\n", "4:6 '€' (U+20AC) has no code page 437 form"},
      {"| a |\n|---|\n| x € |\n", "3:5 '€' (U+20AC) has no code page 437 form"},
      {"## Head € here\n", "1:9 '€' (U+20AC) has no code page 437 form"},
      {"text\n\n```\n" + std::string(83, 'x') + "\n```\n",
       "4:81 line 4 is 83 columns wide, 3 over the 80 a row holds"},
      {"a\x1b"
       "b\n",
       "1:2 a control character (U+001B) in the source, which Markdown cannot show"},
      {"ok\n\xff\n", "2:1 the source is not valid UTF-8 here (byte FF); save it as UTF-8"},
      {"a\rb\n", "1:2 a CR that does not end a line; lines end with LF or CR LF"},
      {"---\nkind: q\n---\ntext\n",
       "2:7 unknown title kind 'q': use # (no printing), p (printer) or f (printer or file)"},
  };
  for (const auto& c : cases) {
    // The empty options leave the width at its default, the 80 that the message about the wide
    // code line names.
    const tools::SourceResult result = tools::ReadMarkdown(c.markdown, {});
    EXPECT_FALSE(result.document) << c.markdown;
    const std::string described = Described(result.errors);
    // Only the first message is compared, so a case may give more of them. With no error at all
    // the string is empty and the comparison fails.
    EXPECT_EQ(described.substr(0, described.find('\n')), c.first) << c.markdown;
  }
  const tools::SourceResult warned = tools::ReadMarkdown(
      "---\nlayout: post\n---\nSee [there](#nowhere).\n\n<p>x</p>\n\n<br>\n", {});
  // The whole list is compared, so the order and the number of warnings count too. The paragraph
  // and the break are two pieces of raw HTML but share one warning, placed at the first of them.
  EXPECT_EQ(Described(warned.warnings),
            "2:1 'layout' in the front matter is not a setting of a document (title, kind, "
            "status, normal, highlight) and is left out\n"
            "4:5 the link to #nowhere names no heading of this document; it shows as its text "
            "alone\n"
            "6:1 2 pieces of raw HTML left out, which a document cannot show; the first, here: "
            "<p>x</p>\n");
}

TEST(MarkdownSource, ATooLargeDocumentNamesItsLargestSections) {
  std::string markdown = "# Big\n\n";
  // The smallest section comes first in the source, so a message that listed parts in source order
  // would fail. The paragraphs give about 650 * 50 = 32,500 bytes, which is too much for one
  // document.
  for (const auto& [name, lines] :
       std::vector<std::pair<std::string, int>>{{"Small", 50}, {"Large", 400}, {"Middle", 200}}) {
    markdown += "## " + name + "\n\n";
    for (int i = 0; i < lines; ++i)
      markdown += "A paragraph line of some fifty characters or so.\n\n";
  }
  const tools::SourceResult result = tools::ReadMarkdown(markdown, {});
  // Stops the test here if the count is wrong, because the next line reads the first message.
  ASSERT_EQ(result.errors.Count(), 1u) << Described(result.errors);
  const std::string& message = result.errors.Shown()[0].message;
  EXPECT_TRUE(message.starts_with("the document is ")) << message;
  EXPECT_NE(message.find("; the largest parts: \"Large\" (line 105) 20"), std::string::npos)
      << message;
  // Large takes 2 + 400 * 2 = 802 lines, and 105 + 802 = 907. The comma before the name shows that
  // Middle is listed after another part.
  EXPECT_NE(message.find(", \"Middle\" (line 907) "), std::string::npos) << message;
}

}  // namespace
