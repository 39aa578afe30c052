// The readable source form read into DocumentText bytes: the notation, anchors, and every
// refusal with the line and column it names.
#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

#include "tools/document_source/character_fold.h"
#include "tools/document_source/code_page_437.h"
#include "tools/document_source/source_reader.h"

namespace {

// The diagnostics shown, one "line:column message" a line.
std::string Described(const tools::DiagnosticList& list) {
  std::string out;
  for (const tools::Diagnostic& d : list.Shown())
    out += std::to_string(d.line) + ":" + std::to_string(d.column) + " " + d.message + "\n";
  return out;
}

// A refused source fails the EXPECT here and then comes back as an empty string, so a test that
// expects "" still tells an empty document from a refusal. Warnings are not looked at; tests that
// care about them call ReadSource themselves.
std::string Bytes(const std::string& source, const tools::SourceOptions& options = {}) {
  const tools::SourceResult result = tools::ReadSource(source, options);
  EXPECT_TRUE(result.errors.Empty()) << Described(result.errors);
  return result.document ? result.document->text : std::string();
}

// The places (line, column) of the diagnostics shown.
std::vector<std::pair<int, int>> Places(const tools::DiagnosticList& list) {
  // The pairs keep the order of the list, so comparing them with an expected vector also checks
  // the order in which the diagnostics are shown.
  std::vector<std::pair<int, int>> places;
  for (const tools::Diagnostic& d : list.Shown()) places.emplace_back(d.line, d.column);
  return places;
}

// Each line costs its own length plus one byte for the line end. Lines(394, 75 characters) is
// therefore 394 × 76 = 29944 bytes, the base from which the size limit cases below are built.
std::string Lines(int count, const std::string& line) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line + "\n";
  return out;
}

TEST(SourceReader, HeaderBecomesTheTitleLineAndTheColours) {
  const tools::SourceResult result = tools::ReadSource(
      "#title: Guide é\n#kind: f\n#status: 4e\n#highlight: 1F\nline one\n\tTwo\n");
  ASSERT_TRUE(result.document);
  // The kind is the first byte of the title line and the title follows it directly. The colour
  // settings leave no bytes in the text, every LF has become a CR, and the TAB stays a single
  // byte.
  EXPECT_EQ(result.document->text, "fGuide \x82\rline one\r\tTwo\r");
  // Only the first and last colours are set in the source, and hex digits of either case are read.
  // The middle one keeps its default, 70h.
  EXPECT_EQ(result.document->colours, (tools::ColourDefaults{0x4E, 0x70, 0x1F}));
}

TEST(SourceReader, TitleForms) {
  EXPECT_EQ(Bytes("#title: Plain\nx\n"), "#Plain\rx\r");              // kind # by default
  EXPECT_EQ(Bytes("#kind: p\nx\n"), "p\rx\r");                        // an empty title
  EXPECT_EQ(Bytes("#title:  two spaces\nx\n"), "# two spaces\rx\r");  // one space dropped
  // In a title ♥ simply becomes byte 3, while the same character in a text line is refused, as
  // RefusalsNameLineAndColumn shows. The s suffix is needed because the expected string holds a
  // byte 0, where a plain literal would end.
  EXPECT_EQ(Bytes("#title: {{ ♥ {x00}\n"), "#{ \x03 \x00\r"s);        // the title shows glyphs
  EXPECT_EQ(Bytes("Line 1\nLine 2\n"), "Line 1\rLine 2\r");           // no title line
  EXPECT_EQ(Bytes(""), "");
  EXPECT_EQ(Bytes("#title: T\n{}#kind: p\n"),
            "#T\r#kind: p\r");  // {} keeps a line out of the header
}

TEST(SourceReader, EmphasisEscapesAndCharacters) {
  // The expected literal is split after \x06 because a hex escape takes every hex digit that
  // follows, and the B would become part of it. Other literals here are split for the same reason.
  EXPECT_EQ(Bytes("{b}B{/b}{u}U{/u}{i}I{/i}\n"),
            "\x06"
            "B\x05\x03U\x04\x10I\x11\r");
  // Only the opening brace has to be doubled. A closing brace that ends no brace form stands for
  // itself, so both of them survive here.
  EXPECT_EQ(Bytes("a {{b} c}\n"), "a {b} c}\r");
  // The length is given because the string begins with a byte 0. It counts the five control bytes
  // and the CR that ends the line.
  EXPECT_EQ(Bytes("{x00}{x0E}{x1b}{x7F}{x0F}\n"), std::string("\x00\x0E\x1B\x7F\x0F\r", 6));
  // Some of these characters lie on control bytes: ☺ is 01h, ↑ is 18h and ⌂ is 7Fh. They pass as
  // text, unlike ♥, whose byte 3 switches underline on.
  EXPECT_EQ(Bytes("┌─┐ ç ü ☺ ↑ ⌂\n"), "\xDA\xC4\xBF \x87 \x81 \x01 \x18 \x7F\r");
  EXPECT_EQ(Bytes("x{}y\n"), "xy\r");
}

TEST(SourceReader, PicksAndAnchorsResolveToDocumentLines) {
  // Header lines are not document lines: the menu is line 1, "Second" line 3.
  const std::string source =
      "#title: T\n#kind: f\n{#menu}Menu 1{->#second} 2{->#third} 9{->12}\n\n{#second}Second\n"
      "{#third}{#also}Third {b}1{/b}{->#menu} {->#also}\n";
  EXPECT_EQ(Bytes(source),
            "fT\rMenu 1\x0F"
            "3 2\x0F"
            "4 9\x0F"
            "12\r\rSecond\rThird \x06"
            "1\x05\x0F"
            "1 \x0F"
            "4\r");
}

TEST(SourceReader, WarnsOfPickTargetsThatNameNoLine) {
  const tools::SourceResult result = tools::ReadSource("a{->9}\nb{->0}\n");
  ASSERT_TRUE(result.document);
  ASSERT_EQ(result.warnings.Count(), 2u);
  // The document has two lines, so 9 lies past the end and 0 before the start. Both are only
  // warned of, at the opening brace of the pick, and the document is still made.
  EXPECT_EQ(Places(result.warnings), (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
  EXPECT_NE(result.warnings.Shown()[0].message.find("Invalid line number"), std::string::npos);
}

TEST(SourceReader, WarnsOfPickTargetsLongerThanTheViewerReads) {
  // The viewer takes five digits: 000012 leads to line 1, not to line 12.
  const tools::SourceResult result = tools::ReadSource(Lines(12, "x") + "b{->000012} c{->00012}\n");
  ASSERT_TRUE(result.document);
  ASSERT_EQ(result.warnings.Count(), 1u);
  const tools::Diagnostic& warning = result.warnings.Shown()[0];
  EXPECT_EQ(warning.line, 13);
  EXPECT_EQ(warning.column, 2);
  EXPECT_NE(warning.message.find("line 1 (the program reads only the first five digits of 000012)"),
            std::string::npos)
      << warning.message;
}

TEST(SourceReader, RefusalsNameLineAndColumn) {
  // Each source must be refused, and its first error must match the place and contain the text in
  // says. Texts that are only part of a message leave the rest of its wording free.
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
      {"I ♥ you\n", 1, 3,
       "'♥' stands for byte 3, which the program reads as underline on ({u}), not as a character"},
      {"bad\xC3(\n", 1, 4, "not valid UTF-8"},
      {"a\tb\x01\n", 1, 4, "control character"},
      {"a\rb\r\n", 1, 2, "a CR that does not end a line"},
      {"a\xEF\xBB\xBF\n", 1, 2,
       "U+FEFF (a character that does not show by itself)"},  // a BOM only at the start
      {std::string(80, 'a') + "\n" + std::string(84, 'b') + "\n", 2, 81,
       "line 2 is 84 columns wide, 4 over the 80 a row holds"},
      {std::string(10, '\t') + "x\n", 1, 11,
       "line 1 is 81 columns wide, 1 over the 80 a row holds (each TAB takes 8 columns: there are "
       "no tab stops)"},
      {"#title: T\n" + std::string(72, 'a') + "\t\t\n", 2, 74, "line 2 is 88 columns wide"},
      {"{b}" + std::string(40, 'a') + "{->123}{/b}" + std::string(41, 'a') + "\n", 1, 95,
       "81 columns wide"},
      {"#kind: p\n" + Lines(7003, "x"), 7000, 1,
       "the document has 7003 lines, 5 over the 6998 it may have"},
      {Lines(394, std::string(75, 'z')) + std::string(75, 'y') + "\n", 395, 56,
       "the document is 30020 bytes, 21 over the 29999 it may have"},
      // Over by the digits of a target named by its anchor, known only at the end.
      {"#title: T\nGo 1{->#end}\n" + Lines(394, std::string(75, 'z')) + "{#end}" +
           std::string(43, 'e') + "\n",
       397, 50, "the document is 30000 bytes, 1 over"},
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
      {"preface\n", 1, 1,
       "cannot begin with 'p': the program would read that line as a title line; give the document "
       "a #title"},
      {"{b}ok{/b}ZZZZZ\n", 1, 6, "{/b} (byte 5) and ZZZZZ together"},
      {"x\n‐ hyphen\n", 2, 1, "'‐' (U+2010) has no code page 437 form; --fold makes it '-'"},
  };
  for (const auto& c : cases) {
    const tools::SourceResult result = tools::ReadSource(c.source);
    // This has to stop the test, since front() below needs a list that is not empty. A failure
    // here also leaves the remaining cases unrun.
    ASSERT_FALSE(result.errors.Empty()) << c.says;
    EXPECT_FALSE(result.document) << c.says;
    const tools::Diagnostic& error = result.errors.Shown().front();
    // Only the first error shown is compared, so a case may raise further ones without failing.
    EXPECT_EQ(error.line, c.line) << c.says << ": " << Described(result.errors);
    EXPECT_EQ(error.column, c.column) << c.says << ": " << Described(result.errors);
    EXPECT_NE(error.message.find(c.says), std::string::npos) << Described(result.errors);
  }
}

// A BOM inside the text, a direction override or a combining accent would vanish into the
// message or turn it around; such a character is named by its code point alone.
TEST(SourceReader, UnseenCharactersAreNamedByTheirCodePointAlone) {
  const struct {
    std::string character, code_point;
  } unseen[] = {{"\xEF\xBB\xBF", "U+FEFF"},
                {"\u202E", "U+202E"},
                {"\u0301", "U+0301"},
                {"\u200B", "U+200B"},
                {"\u0085", "U+0085"}};
  for (const auto& c : unseen) {
    const tools::SourceResult result = tools::ReadSource("a" + c.character + "b\n");
    ASSERT_EQ(result.errors.Count(), 1u) << c.code_point;
    // The whole message is compared, so the character itself cannot slip in beside its code point.
    EXPECT_EQ(
        result.errors.Shown()[0].message,
        c.code_point + " (a character that does not show by itself) has no code page 437 form");
  }
  // With folding on, the soft hyphen is replaced and the document is made, but the warning must
  // follow the same naming rule as the errors.
  const tools::SourceResult soft = tools::ReadSource("x\nsoft\u00ADhyphen\n", {.fold = true});
  ASSERT_TRUE(soft.document) << Described(soft.errors);
  ASSERT_EQ(soft.warnings.Count(), 1u);
  EXPECT_NE(soft.warnings.Shown()[0].message.find(
                "U+00AD (a character that does not show by itself) became '-'"),
            std::string::npos)
      << soft.warnings.Shown()[0].message;
}

TEST(SourceReader, FoldGivesTheNearestCodePage437Form) {
  const struct {
    std::string character, bytes;
  } folds[] = {{"‐", "-"},   {"–", "-"},         {"—", "-"},  {"−", "-"},
               {"‘", "'"},   {"’", "'"},         {"“", "\""}, {"„", "\""},
               {"…", "..."}, {"\u202F", "\xFF"}, {"™", "TM"}, {"©", "(C)"}};
  for (const auto& fold : folds) {
    const tools::SourceResult result =
        tools::ReadSource("x\na" + fold.character + "b\n", {.fold = true});
    ASSERT_TRUE(result.document) << fold.character << Described(result.errors);
    EXPECT_EQ(result.document->text, "x\ra" + fold.bytes + "b\r") << fold.character;
    ASSERT_EQ(result.warnings.Count(), 1u);
    EXPECT_EQ(Places(result.warnings), (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_NE(result.warnings.Shown()[0].message.find("1 character folded"), std::string::npos);
  }
  // Every fold is for a character code page 437 lacks, and gives printable bytes only.
  for (const tools::CharacterFold& fold : tools::CharacterFolds()) {
    EXPECT_FALSE(platform::Cp437ByteOf(fold.character))
        << std::hex << static_cast<unsigned>(fold.character);
    // The cast matters where char is signed: the FFh given for U+202F would otherwise be -1 and
    // fail the comparison with 20h.
    for (char byte : fold.bytes) EXPECT_TRUE(static_cast<uint8_t>(byte) >= 0x20 && byte != 0x7F);
  }
  // A fold that writes one character as several can take a line past 80 columns.
  const tools::SourceResult widened =
      tools::ReadSource(std::string(79, 'w') + "…\n", {.fold = true});
  // The width is counted after folding: 79 characters plus the three dots make 82.
  ASSERT_EQ(widened.errors.Count(), 1u);
  EXPECT_EQ(widened.errors.Shown()[0].message,
            "line 1 is 82 columns wide, 2 over the 80 a row holds, counted as folded (… as ..., ™ "
            "as TM)");
}

TEST(SourceReader, CrLfAndALeadingBomReadAsLf) {
  const std::string lf = "#title: T\nOne\n\tTwo é\n";
  EXPECT_EQ(Bytes("#title: T\r\nOne\r\n\tTwo é\r\n"), Bytes(lf));
  EXPECT_EQ(Bytes("\xEF\xBB\xBF" + lf), Bytes(lf));
  // Only a CR directly before an LF is dropped. The lone CR at the end stays, so it is not quietly
  // turned into a line end.
  EXPECT_EQ(tools::NormalisedSource("\xEF\xBB\xBF#title: T\r\nOne\r\nlast\r"),
            "#title: T\nOne\nlast\r");
}

TEST(SourceReader, LimitsThemselvesAreAccepted) {
  EXPECT_TRUE(tools::ReadSource("#kind: p\n" + Lines(6998, "x")).document);
  // Nine TABs of 8 columns and eight characters fill the row exactly, 72 + 8 = 80.
  EXPECT_TRUE(tools::ReadSource(std::string(9, '\t') + std::string(8, 'x') + "\n").document);
  // 29999 bytes exactly: 394 lines of 76 bytes and one of 55.
  const tools::SourceResult longest =
      tools::ReadSource(Lines(394, std::string(75, 'z')) + std::string(54, 'y') + "\n");
  ASSERT_TRUE(longest.document);
  EXPECT_EQ(longest.document->text.size(), 29999u);
}

TEST(RawText, EveryLimitNamesLinesAndColumnsOfTheRawBytes) {
  const struct {
    std::string text;
    std::vector<std::pair<int, int>> places;
    std::string first_says;
  } cases[] = {
      {"#T\r" + std::string(80, 'a') + "\r" + std::string(81, 'b') + "\r",
       {{3, 81}},
       "line 3 is 81 columns wide, 1 over"},
      {"no final CR", {{1, 11}}, "the last line has no line end (CR)"},
      {"x\r\x06"
       "a\x05ZZZZZ\r",
       {{2, 3}},
       "ZZZZZ together"},
      {std::string(30000, '\r'),
       {{6999, 1}, {30000, 1}},
       "the document has 30000 lines, 23002 over"},
      {std::string(81, 'w') + "\r" + std::string(90, 'v'),
       {{1, 81}, {2, 81}, {2, 90}},
       "line 1 is 81 columns wide"},
  };
  for (const auto& c : cases) {
    const tools::TextCheck check = tools::CheckDocumentText(c.text, tools::RawTextLocator(c.text));
    EXPECT_EQ(Places(check.errors), c.places) << Described(check.errors);
    ASSERT_FALSE(check.errors.Empty());
    EXPECT_NE(check.errors.Shown()[0].message.find(c.first_says), std::string::npos)
        << Described(check.errors);
  }
  // A pick marker in the raw bytes hides its digits from the width, a TAB takes 8.
  const std::string wide_target =
      "\x0F"
      "12345678901234567890" +
      std::string(70, 'w') + "\t\r";
  // The width is 70 + 8 = 78. Counting the 20 digits as well would make 98 and raise an error.
  EXPECT_TRUE(
      tools::CheckDocumentText(wide_target, tools::RawTextLocator(wide_target)).errors.Empty());
  // Only the first part of a longer input: its size is a lower bound, its end no line end.
  const std::string part(40000, 'a');
  const tools::TextCheck cut = tools::CheckDocumentText(part, tools::RawTextLocator(part), true);
  // The two errors are the width and the size. The third argument says that the text was cut, so
  // the missing final CR is not reported, and the excess is counted from the bytes at hand: 40000
  // - 29999 = 10001.
  ASSERT_EQ(cut.errors.Count(), 2u) << Described(cut.errors);
  EXPECT_NE(Described(cut.errors).find("the document is at least 40000 bytes, 10001 over"),
            std::string::npos);
}

}  // namespace
