// The report of an author's errors reaches a terminal: the text it quotes from the source
// must not act on it (an ESC starting a sequence, a BEL) nor vanish or turn the line around.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tools/document_source/diagnostics.h"

namespace {

TEST(DiagnosticsReport, QuotedTextThatDoesNotShowIsWrittenAsItsCode) {
  const struct {
    std::string message, shown;
  } cases[] = {
      {"unknown brace form {\x1B[31m}", "unknown brace form {<U+001B>[31m}"},
      {"{->#\x1B]0;title\x07}", "{->#<U+001B>]0;title<U+0007>}"},
      {"kind '\xE2\x80\xAE' and \xC2\x9B", "kind '<U+202E>' and <U+009B>"},
      {"a byte \xFF alone", "a byte <byte FF> alone"},
      {"'‐' (U+2010) and ☺ é stay", "'‐' (U+2010) and ☺ é stay"},
  };
  for (const auto& c : cases) EXPECT_EQ(tools::Printable(c.message), c.shown);

  tools::DiagnosticList errors;
  errors.Add({3, 7, "unknown brace form {\x1B[2J}"});
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  tools::ReportDiagnostics(stream, "doc.nvx", errors, "error");
  std::rewind(stream);
  char line[128] = {};
  ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr);
  std::fclose(stream);
  EXPECT_EQ(std::string(line), "doc.nvx:3:7: error: unknown brace form {<U+001B>[2J}\n");
}

}  // namespace
