// nolvex-embed laying out what authors paste and write: pasted text reflowed with --wrap and
// its tab-aligned table kept aligned with --expand-tabs, seen on the copy's screen; the
// source given back by --extract as it was pasted.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/embed_run.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

const std::string kPasted =
    "#title: Pasted notes\n"
    "Each paragraph of these notes was pasted as one line, which is far wider than the "
    "eighty columns of a row, so the tool fills its words into lines again.\n"
    "\n"
    "Name\tSize\tKind\n"
    "guide.nvx\t12 kB\tsource\n"
    "- a list item long enough to need a second line, which takes the indent of the item's "
    "text\n";

TEST_F(EmbedE2e, PastedTextIsReflowedAndItsTabTableStaysAligned) {
  RunSettings piped;
  piped.input = kPasted;
  const ToolRun made = Embed(
      {"--wrap", "--expand-tabs", "--program", NOLVEX_BINARY, "-", "-o", Path("notes")}, piped);
  ASSERT_EQ(made.exit_code, 0) << made.err;

  SessionOptions options;
  options.program = Path("notes");
  PtySession session(options);
  ASSERT_TRUE(session.WaitForText("Pasted notes"));
  EXPECT_EQ(session.RowText(2),
            "Each paragraph of these notes was pasted as one line, which is far wider than   ");
  EXPECT_TRUE(
      RowStartsWith(session, 3, "the eighty columns of a row, so the tool fills its words"));
  EXPECT_TRUE(RowStartsWith(session, 5, "Name    Size    Kind   "));
  EXPECT_TRUE(RowStartsWith(session, 6, "guide.nvx       12 kB   source "));
  EXPECT_TRUE(RowStartsWith(
      session, 7,
      "- a list item long enough to need a second line, which takes the indent of the"));
  EXPECT_TRUE(RowStartsWith(session, 8, "  item's text "));
  session.Send(kKeyEsc);
  EXPECT_EQ(session.WaitForExit(), 0);

  const ToolRun back = Embed({"--extract", Path("notes")});
  EXPECT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(back.out, kPasted);
}

}  // namespace
}  // namespace e2e
