// The readable source form read into DocumentText bytes: the notation, anchors, and every
// refusal with the line and column it names.
#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

#include "tools/document_source/source_reader.h"

namespace {

std::string Bytes(const std::string& source) {
  const tools::SourceResult result = tools::ReadSource(source);
  EXPECT_FALSE(result.error) << result.error->line << ":" << result.error->column << " " << result.error->message;
  return result.document ? result.document->text : std::string();
}

std::string Lines(int count, const std::string& line) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line + "\n";
  return out;
}

TEST(SourceReader, HeaderBecomesTheTitleLineAndTheColours) {
  const tools::SourceResult result =
      tools::ReadSource("#title: Guide é\n#kind: f\n#status: 4e\n#highlight: 1F\nline one\n\tTwo\n");
  ASSERT_TRUE(result.document);
  EXPECT_EQ(result.document->text, "fGuide \x82\rline one\r\tTwo\r");
  EXPECT_EQ(result.document->colours, (tools::ColourDefaults{0x4E, 0x70, 0x1F}));
}

TEST(SourceReader, TitleForms) {
  EXPECT_EQ(Bytes("#title: Plain\nx\n"), "#Plain\rx\r");             // kind # by default
  EXPECT_EQ(Bytes("#kind: p\nx\n"), "p\rx\r");                       // an empty title
  EXPECT_EQ(Bytes("#title:  two spaces\nx\n"), "# two spaces\rx\r");  // one space dropped
  EXPECT_EQ(Bytes("#title: {{ ♥ {x00}\n"), "#{ \x03 \x00\r"s);       // the title shows glyphs
  EXPECT_EQ(Bytes("Line 1\nLine 2\n"), "Line 1\rLine 2\r");          // no title line
  EXPECT_EQ(Bytes(""), "");
  EXPECT_EQ(Bytes("#title: T\n{}#kind: p\n"), "#T\r#kind: p\r");  // {} keeps a line out of the header
}

TEST(SourceReader, EmphasisEscapesAndCharacters) {
  EXPECT_EQ(Bytes("{b}B{/b}{u}U{/u}{i}I{/i}\n"), "\x06" "B\x05\x03U\x04\x10I\x11\r");
  EXPECT_EQ(Bytes("a {{b} c}\n"), "a {b} c}\r");
  EXPECT_EQ(Bytes("{x00}{x0E}{x1b}{x7F}{x0F}\n"), std::string("\x00\x0E\x1B\x7F\x0F\r", 6));
  EXPECT_EQ(Bytes("┌─┐ ç ü ☺ ↑ ⌂\n"), "\xDA\xC4\xBF \x87 \x81 \x01 \x18 \x7F\r");
  EXPECT_EQ(Bytes("x{}y\n"), "xy\r");
}

TEST(SourceReader, PicksAndAnchorsResolveToDocumentLines) {
  // Header lines are not document lines: the menu is line 1, "Second" line 3.
  const std::string source =
      "#title: T\n#kind: f\n{#menu}Menu 1{->#second} 2{->#third} 9{->12}\n\n{#second}Second\n"
      "{#third}{#also}Third {b}1{/b}{->#menu} {->#also}\n";
  EXPECT_EQ(Bytes(source), "fT\rMenu 1\x0F" "3 2\x0F" "4 9\x0F" "12\r\rSecond\rThird \x06" "1\x05\x0F" "1 \x0F" "4\r");
}

TEST(SourceReader, WarnsOfPickTargetsThatNameNoLine) {
  const tools::SourceResult result = tools::ReadSource("a{->9}\nb{->0}\n");
  ASSERT_TRUE(result.document);
  ASSERT_EQ(result.warnings.size(), 2u);
  EXPECT_EQ(result.warnings[0].line, 1);
  EXPECT_EQ(result.warnings[0].column, 2);
  EXPECT_NE(result.warnings[0].message.find("Invalid line number"), std::string::npos);
}

TEST(SourceReader, WarnsOfPickTargetsLongerThanTheViewerReads) {
  // The viewer takes five digits: 000012 leads to line 1, not to line 12.
  const tools::SourceResult result = tools::ReadSource(Lines(12, "x") + "b{->000012} c{->00012}\n");
  ASSERT_TRUE(result.document);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0].line, 13);
  EXPECT_EQ(result.warnings[0].column, 2);
  EXPECT_NE(result.warnings[0].message.find("line 1 (the viewer reads only the first five digits of 000012)"), std::string::npos)
      << result.warnings[0].message;
}

TEST(SourceReader, RefusalsNameLineAndColumn) {
  const struct {
    std::string source;
    int line, column;
    std::string says;
  } cases[] = {
      {"#title: T\n#kind: x\n", 2, 8, "unknown title kind 'x'"},
      {"#kind: F\n", 1, 8, "unknown title kind 'F'"},
      {"#status: 1G\n", 1, 10, "two hex digits"},
      {"#kind: p\n#kind: f\n", 2, 1, "set twice"},
      {"#title: T\n#Kind: f\nline\n", 2, 2, "unknown setting #Kind"},  // not silently line 1
      {"#titel: T\nline\n", 1, 2, "unknown setting #titel"},
      {"#title: {b}x{/b}\n", 1, 9, "no place in the title"},
      {"ok\nEuro € sign\n", 2, 6, "no code page 437 form"},
      {"I ♥ you\n", 1, 3, "reads as a control code"},
      {"bad\xC3(\n", 1, 4, "not valid UTF-8"},
      {"a\tb\x01\n", 1, 4, "control character"},
      {"dos\r\nline\n", 1, 4, "LF line ends"},
      {std::string(80, 'a') + "\n" + std::string(81, 'b') + "\n", 2, 81, "wider than 80 columns"},
      {std::string(10, '\t') + "x\n", 1, 11, "wider than 80 columns"},
      {"#title: T\n" + std::string(72, 'a') + "\t\t\n", 2, 74, "wider than 80 columns"},
      {"{b}" + std::string(40, 'a') + "{->123}{/b}" + std::string(41, 'a') + "\n", 1, 95, "wider than 80 columns"},
      {"#kind: p\n" + Lines(6999, "x"), 7000, 1, "more than 6998 lines"},
      {Lines(394, std::string(75, 'z')) + std::string(75, 'y') + "\n", 395, 56, "longer than 29999 bytes"},
      {"Go 1{->#nowhere}\n", 1, 5, "no anchor #nowhere"},
      {"{#a}x\n{#a}y\n", 2, 1, "already defined at line 1"},
      {"{#bad name}\n", 1, 1, "anchor name"},
      {"text {b unclosed\n", 1, 6, "without its '}'"},
      {"text {q}\n", 1, 6, "unknown brace form {q}"},
      {"{->}\n", 1, 1, "a pick target is a line number or #anchor"},
      {"{x41}\n", 1, 1, "control byte"},
      {"a{x0D}b\n", 1, 2, "end the line"},
      {"x\n{->1}2 follows\n", 2, 6, "part of the target"},
      {"{#t}x{->#t}{#u}5\n", 1, 16, "part of the target"},
      {"preface\n", 1, 1, "cannot begin with 'p'"},
      {"{b}ok{/b}ZZZZZ\n", 1, 6, "marker"},
  };
  for (const auto& c : cases) {
    const tools::SourceResult result = tools::ReadSource(c.source);
    ASSERT_TRUE(result.error) << c.says;
    EXPECT_FALSE(result.document) << c.says;
    EXPECT_EQ(result.error->line, c.line) << c.says << ": " << result.error->message;
    EXPECT_EQ(result.error->column, c.column) << c.says << ": " << result.error->message;
    EXPECT_NE(result.error->message.find(c.says), std::string::npos) << result.error->message;
  }
}

TEST(SourceReader, LimitsThemselvesAreAccepted) {
  EXPECT_TRUE(tools::ReadSource("#kind: p\n" + Lines(6998, "x")).document);
  EXPECT_TRUE(tools::ReadSource(std::string(9, '\t') + std::string(8, 'x') + "\n").document);
  // 29999 bytes exactly: 394 lines of 76 bytes and one of 55.
  const tools::SourceResult longest = tools::ReadSource(Lines(394, std::string(75, 'z')) + std::string(54, 'y') + "\n");
  ASSERT_TRUE(longest.document);
  EXPECT_EQ(longest.document->text.size(), 29999u);
}

TEST(RawText, LimitsNameLinesAndColumnsOfTheRawBytes) {
  const struct {
    std::string text;
    int line, column;
    std::string says;
  } cases[] = {
      {"#T\r" + std::string(80, 'a') + "\r" + std::string(81, 'b') + "\r", 3, 81, "wider than 80"},
      {"no final CR", 1, 11, "must end with a line end"},
      {"x\r\x06" "a\x05ZZZZZ\r", 2, 3, "marker"},
      {std::string(30000, '\r'), 1, 1, ""},  // checked below: too long wins over too many lines
  };
  for (const auto& c : cases) {
    const tools::TextCheck check = tools::CheckDocumentText(c.text, tools::RawTextLocator(c.text));
    ASSERT_TRUE(check.error) << c.says;
    if (c.says.empty()) {
      EXPECT_NE(check.error->message.find("longer than 29999"), std::string::npos);
      EXPECT_EQ(check.error->line, 30000);
      continue;
    }
    EXPECT_EQ(check.error->line, c.line) << c.says;
    EXPECT_EQ(check.error->column, c.column) << c.says;
    EXPECT_NE(check.error->message.find(c.says), std::string::npos) << check.error->message;
  }
  // A pick marker in the raw bytes hides its digits from the width, a TAB takes 8.
  const std::string wide_target = "\x0F" "12345678901234567890" + std::string(70, 'w') + "\t\r";
  EXPECT_FALSE(tools::CheckDocumentText(wide_target, tools::RawTextLocator(wide_target)).error);
}

}  // namespace
