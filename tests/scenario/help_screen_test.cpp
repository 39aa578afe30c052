// The help box on the test machine: its texts in both variants, the shadow, the attributes
// on colour and monochrome displays, the box's place on tall screens, and the close that
// takes every waiting byte and puts the same page back. A run that scripts F1 and no more
// stops while the help waits for its key.
#include <gtest/gtest.h>

#include <string>

#include "platform/key_codes.h"
#include "tests/support/program_run.h"

namespace {

using testing_support::MakeImage;
using testing_support::NumberedLines;
using testing_support::RunProgram;
using testing_support::TestMachine;
using testing_support::VideoBios;

using platform::keys::kDown, platform::keys::kF1, platform::keys::kPgDn;
constexpr uint8_t kShade = 178;

// 60 numbered lines; with picks, line 1 holds two menu picks to lines 10 and 20.
std::string Document(char kind, bool picks) {
  std::string text = std::string(1, kind) + "Title\r";
  if (picks)
    text +=
        "1 First\x0f"
        "10  2 Second\x0f"
        "20\r";
  return text + NumberedLines(60);
}

void OpenHelp(TestMachine& machine, const std::string& document) {
  machine.Extended(kF1);
  RunProgram(machine, MakeImage(document));
}

std::string BoxRow(const TestMachine& machine, int row) { return machine.Text(15, row, 50); }

TEST(HelpScreen, TextsWithoutPicksAndWithFilePrinting) {
  TestMachine machine;
  OpenHelp(machine, Document('f', false));
  EXPECT_EQ(machine.Text(36, 4, 8), "- Help -");
  EXPECT_EQ(machine.Text(19, 5, 41), "This program was created with Nolvex v5.2");
  EXPECT_EQ(machine.Text(21, 6, 37), " Its document is inside this program ");
  EXPECT_EQ(machine.Text(20, 8, 42), "<P>rint : to send text to printer OR file ");
  EXPECT_EQ(machine.Text(20, 10, 39), "<F>ind  : find text within the document");
  EXPECT_EQ(machine.Text(20, 12, 36), "<R>epeat: repeat last find operation");
  EXPECT_EQ(machine.Text(20, 14, 33), "Home    : go to start of document");
  EXPECT_EQ(machine.Text(20, 16, 31), "End     : go to end of document");
  EXPECT_EQ(BoxRow(machine, 17), std::string(50, ' '));
  EXPECT_EQ(machine.Text(19, 19, 43), "Colors: run program with parameter of 0..18");
  EXPECT_EQ(machine.Text(31, 20, 20), "for different colors");
  EXPECT_EQ(machine.Text(26, 22, 30), "- Press any key to exit help -");
  EXPECT_EQ(BoxRow(machine, 3), std::string(50, ' '));
}

TEST(HelpScreen, TextsWithPicksAndWithoutFilePrinting) {
  for (char kind : {'p', '#'}) {
    SCOPED_TRACE(kind);
    TestMachine machine;
    OpenHelp(machine, Document(kind, true));
    EXPECT_EQ(machine.Text(20, 8, 41), "<P>rint : to send text to printer        ");
    EXPECT_EQ(machine.Text(20, 14, 28), "Alt-0   : move to main menu ");
    EXPECT_EQ(machine.Text(20, 16, 38), "Alt-1 .. Alt-9 : move directly to main");
    EXPECT_EQ(machine.Text(36, 17, 12), " menu picks ");
    EXPECT_EQ(machine.Text(37, 16, 4), "move");
  }
}

TEST(HelpScreen, BoxShadowAndAttributes) {
  struct Display {
    const char* name;
    VideoBios bios;
    uint8_t box, title, normal;
  };
  for (const Display& d : {Display{"colour", VideoBios::VgaColour(), 0x1F, 0x1E, 0x70},
                           Display{"monochrome", VideoBios::Monochrome(), 0x0F, 0x0E, 0x07}}) {
    SCOPED_TRACE(d.name);
    TestMachine machine(25, d.bios);
    OpenHelp(machine, Document('f', false));
    for (int row = 3; row <= 22; ++row) {
      EXPECT_EQ(machine.AttrAt(15, row), d.box);
      EXPECT_EQ(machine.AttrAt(64, row), d.box);
      EXPECT_NE(machine.CellAt(65, row).character, kShade);
    }
    EXPECT_EQ(machine.AttrAt(36, 4), d.title);
    EXPECT_EQ(machine.AttrAt(59, 5), d.title);
    EXPECT_EQ(machine.AttrAt(22, 6), d.title);
    EXPECT_EQ(machine.AttrAt(55, 22), d.title);
    EXPECT_EQ(machine.AttrAt(20, 8), d.box);
    EXPECT_EQ(machine.AttrAt(60, 8), d.box);

    EXPECT_NE(machine.CellAt(14, 3).character, kShade);
    for (int row = 4; row <= 22; ++row) {
      EXPECT_EQ(machine.CellAt(14, row).character, kShade);
      EXPECT_EQ(machine.AttrAt(14, row), 0x70);
    }
    for (int column = 14; column <= 63; ++column) {
      EXPECT_EQ(machine.CellAt(column, 23).character, kShade);
      EXPECT_EQ(machine.AttrAt(column, 23), 0x70);
    }
    EXPECT_EQ(machine.Text(1, 23, 8), "Line 22 ");  // the page shows on beside the shadow
    EXPECT_EQ(machine.AttrAt(64, 23), d.normal);
    EXPECT_EQ(machine.AttrAt(13, 10), d.normal);
    EXPECT_EQ(machine.Text(1, 1, 6), "Title ");
    EXPECT_EQ(machine.Text(2, 25, 5), "More.");
  }
}

TEST(HelpScreen, TallScreenKeepsTheBoxOnRows3To23) {
  TestMachine machine(50);
  OpenHelp(machine, Document('#', false));
  EXPECT_EQ(machine.CellAt(14, 23).character, kShade);
  EXPECT_EQ(machine.Text(1, 24, 8), "Line 23 ");
  EXPECT_EQ(machine.Text(1, 22, 8), "Line 21 ");
  EXPECT_EQ(machine.AttrAt(15, 24), 0x70);
  EXPECT_EQ(machine.Text(1, 49, 8), "Line 48 ");
}

// The key that closes the help, here an extended one, and the keys typed after it all go;
// the page and the counter are those from before the help.
TEST(HelpScreen, ClosingTakesEveryWaitingByteAndRestoresThePage) {
  for (int rows : {25, 50}) {
    SCOPED_TRACE(rows);
    TestMachine before(rows);
    before.Extended(kPgDn);
    RunProgram(before, MakeImage(Document('f', true)));

    TestMachine machine(rows);
    machine.Extended(kPgDn);
    machine.Extended(kF1);
    machine.Extended(kDown);
    machine.Type("F");
    RunProgram(machine, MakeImage(Document('f', true)));
    for (int row = 1; row <= rows; ++row) {
      EXPECT_EQ(machine.RowText(row), before.RowText(row)) << "row " << row;
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(machine.AttrAt(column, row), before.AttrAt(column, row)) << column << "," << row;
      }
    }
    EXPECT_FALSE(machine.KeyAvailable());
    EXPECT_FALSE(machine.CursorVisible());
  }
}

}  // namespace
