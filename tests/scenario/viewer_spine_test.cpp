// The whole program on the test machine: the first screen, the status line and the counter,
// the line and page moves with their edge cases, drawing rules and the ways out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/key_codes.h"
#include "tests/support/program_run.h"

namespace {

using testing_support::Counter;
using testing_support::LineOnRow;
using testing_support::Lines;
using testing_support::MakeImage;
using testing_support::NumberedLines;
using testing_support::RunProgram;
using testing_support::TestMachine;
using testing_support::VideoBios;

using platform::keys::kDown, platform::keys::kEnd, platform::keys::kHome, platform::keys::kPgDn,
    platform::keys::kPgUp, platform::keys::kUp;
constexpr uint8_t kAlt1 = platform::keys::AltDigit(1);

// RowText gives back all 80 cells of a row, so a short expectation has to be filled with blanks
// before the two can be equal. The same resize cuts an expectation longer than 80 characters.
std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

TEST(FirstScreen, TitlePageStatusLineAndCounter) {
  TestMachine machine;
  const auto result = RunProgram(machine, MakeImage(NumberedLines(130, "pMy Title")));
  // No key was queued, so the run ends when the script does and no exit code is set. The screen is
  // then as it stood while the program waited for a key.
  EXPECT_FALSE(result.exit_code);
  EXPECT_EQ(machine.RowText(1), Padded("My Title"));
  EXPECT_EQ(machine.AttrAt(1, 1), 0x1F);
  EXPECT_EQ(machine.AttrAt(80, 1), 0x1F);
  EXPECT_EQ(machine.RowText(2), Padded("Line 1"));
  EXPECT_EQ(machine.AttrAt(1, 2), 0x70);
  EXPECT_EQ(machine.AttrAt(80, 24), 0x70);
  EXPECT_EQ(LineOnRow(machine, 24), 23);
  // The whole row is compared: the counter is right-aligned in columns 76 to 79 and column 80
  // stays blank.
  EXPECT_EQ(
      machine.RowText(25),
      " More.. <P>rint, <F>ind, <R>epeat, F1: Help, \x18/\x19,PgUp/Dn,Hm/End, Esc: quit   23 ");
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(machine.AttrAt(column, 25), 0x1F);
  EXPECT_EQ(machine.blinking, false);
  EXPECT_FALSE(machine.CursorVisible());
}

// With printing on offer, columns 9 to 17 hold "<P>rint, ". Without it they are blank and "<F>ind,
// " still starts at column 18, so the rest of the row does not shift. The '#' fill shows whether
// row 1 was written at all.
TEST(FirstScreen, NoPrintingWithoutPrintTitleAndRowOneKeptWithoutTitle) {
  TestMachine machine;
  machine.Fill('#', 0x07);
  RunProgram(machine, MakeImage(NumberedLines(10)));
  EXPECT_EQ(machine.RowText(1), std::string(80, '#'));
  EXPECT_EQ(machine.Text(1, 25, 17), " End" + std::string(13, ' '));
  EXPECT_EQ(machine.Text(18, 25, 8), "<F>ind, ");
  EXPECT_EQ(LineOnRow(machine, 2), 1);
}

// The layout follows the number of rows: with 50 of them the text takes rows 2 to 49, which is 48
// lines, and the status line moves to row 50.
TEST(FirstScreen, MonochromePaletteAndFiftyRows) {
  TestMachine machine(50, VideoBios::Monochrome());
  RunProgram(machine, MakeImage(NumberedLines(100, "#T")));
  EXPECT_EQ(machine.AttrAt(1, 1), 0x70);
  EXPECT_EQ(machine.AttrAt(1, 2), 0x07);
  EXPECT_EQ(LineOnRow(machine, 49), 48);
  EXPECT_EQ(machine.Text(76, 50, 4), "  48");
  EXPECT_FALSE(machine.blinking.has_value());  // a monochrome adapter has no blink switch
}

// Each adapter gets two runs, because the state during the run and the state after Esc cannot both
// be read from one machine. The two values CGA writes to port 3D8h differ only in bit 20h, which
// is clear while the program runs and set again on exit.
TEST(FirstScreen, AdapterClassDecidesTheBlinkSwitchAndPalette) {
  struct Case {
    const char* name;
    VideoBios bios;
    std::optional<bool> blinking_while_running;
    std::vector<std::pair<uint16_t, uint8_t>> port_writes;  // start-up, then Esc
    uint8_t text_attr;
  } cases[] = {
      {"VGA colour", VideoBios::VgaColour(), false, {}, 0x70},
      {"CGA", VideoBios::Cga(), false, {{0x3D8, 0x09}, {0x3D8, 0x29}}, 0x70},
      {"VGA in mode 2", {2, 8, 0, 0x20, true, true}, std::nullopt, {}, 0x07},
      {"monochrome", VideoBios::Monochrome(), std::nullopt, {}, 0x07},
  };
  for (const Case& c : cases) {
    // Nothing is typed here, so the run stops at the first wait for a key, with the start-up
    // settings still in force.
    TestMachine running(25, c.bios);
    RunProgram(running, MakeImage(NumberedLines(30)));
    EXPECT_EQ(running.blinking, c.blinking_while_running) << c.name;
    EXPECT_EQ(running.AttrAt(1, 2), c.text_attr) << c.name;

    TestMachine ended(25, c.bios);
    ended.Type("\x1B");
    RunProgram(ended, MakeImage(NumberedLines(30)));
    // The full list is compared, so a write on an adapter that expects none fails as well as a
    // wrong value.
    EXPECT_EQ(ended.port_writes, c.port_writes) << c.name;
    // Where the blink switch was turned off, the exit turns it back on.
    EXPECT_EQ(ended.blinking, c.blinking_while_running ? std::optional<bool>(true) : std::nullopt)
        << c.name;
  }
}

// A TAB is eight blanks wherever it stands, not a move to the next tab stop. After 70 letters it
// fills columns 71 to 78, "b" lands in column 79 and the rest is dropped. Column 80 stays blank
// but keeps the title's attribute.
TEST(FirstScreen, TitleCutAtColumn79WithTabs) {
  struct Case {
    std::string title;
    std::string row;
  } cases[] = {
      {std::string(70, 'a') + "\tbcdef", std::string(70, 'a') + std::string(8, ' ') + "b "},
      {std::string(85, 'z'), std::string(79, 'z') + " "},
      {std::string(79, 'z'), std::string(79, 'z') + " "},
      {std::string(80, 'z'), std::string(79, 'z') + " "},
      {std::string(72, 'a') + "\tb", std::string(72, 'a') + std::string(8, ' ')},  // TAB to 79
      {std::string(78, 'a') + "\tb", std::string(78, 'a') + "  "},  // TAB at column 79
      {std::string(79, 'a') + "\tb", std::string(79, 'a') + " "},   // TAB at column 80
      {"\x0F"
       "12\x06"
       "x",
       "\x0F"
       "12\x06"
       "x" +
           std::string(75, ' ')},  // codes show as glyphs
  };
  for (const Case& c : cases) {
    TestMachine machine;
    // The leading '#' marks the title line and is not shown. The "x" line after it proves that a
    // cut title does not run over into row 2.
    RunProgram(machine, MakeImage("#" + c.title + "\rx\r"));
    EXPECT_EQ(machine.RowText(1), c.row) << c.title;
    EXPECT_EQ(machine.AttrAt(80, 1), 0x1F) << c.title;
    EXPECT_EQ(machine.RowText(2), Padded("x")) << c.title;
  }
}

// A key of a move script: an extended key's scan code, or a plain character.
struct MoveKey {
  // Chooses how the key is queued: true sends the code through Extended as a scan code, false
  // sends it through Type as a character.
  bool extended;
  uint8_t code;
};
constexpr MoveKey kDownKey{true, kDown}, kUpKey{true, kUp}, kPgDnKey{true, kPgDn},
    kPgUpKey{true, kPgUp}, kHomeKey{true, kHome}, kEndKey{true, kEnd}, kSpaceKey{false, ' '};

// A page is 23 lines and a page move goes 22, so one line stays in view: PgDn takes the top from 1
// to 23 and the old bottom line becomes the new top one. The last full page of n lines starts at n
// - 22, which gives 108 for 130 lines and 38 for 60.
TEST(Moves, KeysLeaveTheirPage) {
  struct Case {
    const char* name;
    int lines;
    std::vector<MoveKey> keys;
    // The counter is the top line plus 22 whether or not a line stands on row 24, so a document of
    // 10 lines shows 23 while bottom_line is 0.
    int top_line, bottom_line, counter;  // the lines on rows 2 and 24 (0: none there)
    const char* status;                  // the bottom row's first seven columns
  } cases[] = {
      {"PgDn", 130, {kPgDnKey}, 23, 45, 45, " More.."},
      {"PgDn PgUp", 130, {kPgDnKey, kPgUpKey}, 1, 23, 23, " More.."},
      {"PgDn Down PgUp", 130, {kPgDnKey, kDownKey, kPgUpKey}, 2, 24, 24, " More.."},
      {"PgDn near the end shows the last full page",
       60,
       {kPgDnKey, kPgDnKey, kPgDnKey},
       38,
       60,
       60,
       " End   "},
      {"Space Down Up", 130, {kSpaceKey, kDownKey, kUpKey}, 2, 24, 24, " More.."},
      {"Space Space", 130, {kSpaceKey, kSpaceKey}, 3, 25, 25, " More.."},
      {"Up at the top", 130, {kUpKey}, 1, 23, 23, " More.."},
      {"End", 130, {kEndKey}, 108, 130, 130, " End   "},
      {"End Up", 130, {kEndKey, kUpKey}, 107, 129, 129, " More.."},
      {"End Down stays", 130, {kEndKey, kDownKey}, 108, 130, 130, " End   "},
      {"End Home", 130, {kEndKey, kHomeKey}, 1, 23, 23, " More.."},
      {"End PgUp", 130, {kEndKey, kPgUpKey}, 86, 108, 108, " More.."},
      {"short: Down", 10, {kDownKey}, 1, 0, 23, " End   "},
      {"short: PgDn", 10, {kPgDnKey}, 1, 0, 23, " End   "},
      {"short: End", 10, {kEndKey}, 1, 0, 23, " End   "},
      {"short: PgUp", 10, {kPgUpKey}, 1, 0, 23, " End   "},
      {"short: Home", 10, {kHomeKey}, 1, 0, 23, " End   "},
      {"short: Up", 10, {kUpKey}, 1, 0, 23, " End   "},
      {"short: Space", 10, {kSpaceKey}, 1, 0, 23, " End   "},
  };
  for (const Case& c : cases) {
    TestMachine machine;
    // The whole script is queued before the program starts. The checks therefore see only the
    // screen after the last key.
    for (const MoveKey& key : c.keys) {
      if (key.extended) {
        machine.Extended(key.code);
      } else {
        machine.Type(std::string(1, static_cast<char>(key.code)));
      }
    }
    RunProgram(machine, MakeImage(NumberedLines(c.lines)));
    EXPECT_EQ(LineOnRow(machine, 2), c.top_line) << c.name;
    EXPECT_EQ(LineOnRow(machine, 24), c.bottom_line) << c.name;
    EXPECT_EQ(Counter(machine), c.counter) << c.name;
    EXPECT_EQ(machine.Text(1, 25, 7), c.status) << c.name;
    EXPECT_EQ(machine.RowText(1), std::string(80, ' '))
        << c.name;  // scrolls stay inside rows 2..24
    // There is no title, so the text starts on row 2 and 10 lines end on row 11, which makes row
    // 12 the first that must be blank. From 23 lines on no text row is left over to check.
    if (c.lines < 23) {
      EXPECT_EQ(machine.RowText(2 + c.lines), std::string(80, ' ')) << c.name;
    }
  }
}

// A menu on line 1 whose pick 1 jumps to the last line, then lines "Line 2" .. "Line count".
std::string MenuToLastLine(int count) {
  // The number after the 0Fh code is the line the pick jumps to. This line does not begin with
  // "Line ", so LineOnRow returns 0 when it is on row 2.
  std::string text = "Menu 1\x0F" + std::to_string(count) + "\r";
  for (int line = 2; line <= count; ++line) text += "Line " + std::to_string(line) + '\r';
  return text;
}

TEST(Moves, AfterAJumpThatLeftBlankRowsBelowTheLastLine) {
  struct Case {
    const char* name;
    int lines;
    uint8_t key;
    int top_line, counter;  // 0: no "Line n" on row 2
  } cases[] = {
      {"Up draws the line above on row 2", 50, kUp, 49, 71},
      {"Down past the end does nothing", 50, kDown, 50, 72},
      {"PgDn past the end does nothing", 50, kPgDn, 50, 72},
      {"PgUp ends the page with the old top line", 50, kPgUp, 28, 50},
      {"End shows the last full page", 50, kEnd, 28, 50},
      {"Home shows the first page", 50, kHome, 0, 23},
      {"Up on a short document", 10, kUp, 9, 31},
      {"End on a short document does nothing", 10, kEnd, 10, 32},
      {"PgUp on a short document shows the first page", 10, kPgUp, 0, 23},
  };
  for (const Case& c : cases) {
    TestMachine machine;
    machine.Extended(kAlt1);
    machine.Extended(c.key);
    RunProgram(machine, MakeImage(MenuToLastLine(c.lines)));
    EXPECT_EQ(LineOnRow(machine, 2), c.top_line) << c.name;
    EXPECT_EQ(Counter(machine), c.counter) << c.name;
    // The counter also decides the status word: 23 of 50 lines gives " More..", while 50 of 50 and
    // 72 of 50 both give " End   ".
    EXPECT_EQ(machine.Text(1, 25, 7), c.counter < c.lines ? " More.." : " End   ") << c.name;
  }

  TestMachine up;
  up.Extended(kAlt1);
  up.Extended(kUp);
  RunProgram(up, MakeImage(MenuToLastLine(50)));
  EXPECT_EQ(LineOnRow(up, 3), 50);
  EXPECT_EQ(up.RowText(4), std::string(80, ' '));
  EXPECT_EQ(up.RowText(24), std::string(80, ' '));
}

// A scan code that falls among the lower-case letters is folded like a character, by taking off
// 32. Alt-F8 is 111 and becomes 79, the scan code of End; Ctrl-F10 is 103 and becomes 71, that of
// Home. Codes 86 and 32 are outside that range and act as they are.
TEST(Moves, UpperCasedAliases) {
  struct Case {
    uint8_t scan;
    int top_line;  // after End (108 on top) and the key
  } cases[] = {
      {86, 108},   // Shift-F3 as End
      {111, 108},  // Alt-F8 as End
      {103, 1},    // Ctrl-F10 as Home
      {132, 1},    // Ctrl-PgUp as Home
      {104, 107},  // Alt-F1 as Up
      {105, 86},   // Alt-F2 as PgUp
      {112, 108},  // Alt-F9 as Down (already at the end)
      {32, 108},   // Alt-D as Space
  };
  for (const Case& c : cases) {
    TestMachine machine;
    // Going to the end first gives the upward keys room to move: from 108, Up leads to 107 and
    // PgUp to 86.
    machine.Extended(kEnd);
    machine.Extended(c.scan);
    RunProgram(machine, MakeImage(NumberedLines(130)));
    EXPECT_EQ(LineOnRow(machine, 2), c.top_line) << int(c.scan);
  }
  // This run starts on the first page, since PgDn would have nothing further to show at the end.
  // Code 118 folds to 86, the End alias in the table above.
  TestMachine down;
  down.Extended(platform::keys::kAltF1 + 9);  // Alt-F10 (113) as PgDn
  down.Extended(platform::keys::kCtrlPgDn);   // 118 as End
  RunProgram(down, MakeImage(NumberedLines(130)));
  EXPECT_EQ(LineOnRow(down, 2), 108);
}

TEST(Moves, OtherKeysAreIgnored) {
  TestMachine machine;
  machine.Type("0xQ\r\t");
  machine.Extended(platform::keys::kF1 + 1);  // F2
  RunProgram(machine, MakeImage(NumberedLines(130)));
  EXPECT_EQ(LineOnRow(machine, 2), 1);
  EXPECT_TRUE(machine.events.empty());
}

// A row's attributes, one letter a cell: n for NormalAttr 70h, h for HighlightAttr 71h.
std::string RowAttributes(const TestMachine& machine, int row) {
  std::string letters;
  for (int column = 1; column <= 80; ++column) {
    const uint8_t attribute = machine.AttrAt(column, row);
    // Any other attribute becomes '?', so a failed comparison shows at which column the wrong
    // colour stands.
    letters += attribute == 0x70 ? 'n' : attribute == 0x71 ? 'h' : '?';
  }
  return letters;
}

// The text has no title, so entry n of the list is drawn on row n + 1. Emphasis runs on from row
// to row: the 06h at the end of the c line is past the cut, yet it colours the two rows below.
TEST(Drawing, TabsMarkersAndWidths) {
  // Bytes below 32 beside the codes that act, and the top of the character set: their glyphs.
  const std::string glyphs = "\x01\x02\x07\x08\x0A\x0B\x0C\x0E\x12\x13\x1B\x1F\x7F\xFF";
  TestMachine machine;
  machine.Fill('#', 0x07);  // every cell the renderer leaves alone shows
  // The literals are split because a hex escape takes in every hex digit that follows it, so
  // \x0F12 would be read as one number. On screen the 0Fh code and its digits take no cell, which
  // leaves "XY".
  RunProgram(machine, MakeImage(Lines({"a\tb",
                                       "X\x0F"
                                       "12Y",
                                       std::string(80, 'w'), std::string(79, 'v'),
                                       std::string(85, 'c') + "\x06", "next",
                                       "\t\t\t\t\t\t\t\t\t\tz", "\x06\tB\x05\tn", glyphs})));
  const struct {
    int row;
    std::string text, attributes;
  } rows[] = {
      {2, Padded("a        b"), std::string(80, 'n')},
      {3, Padded("XY"), std::string(80, 'n')},
      {4, std::string(80, 'w'), std::string(80, 'n')},
      {5, std::string(79, 'v') + " ", std::string(80, 'n')},
      {6, std::string(80, 'c'), std::string(80, 'n')},  // cut at column 80
      {7, Padded("next"), std::string(80, 'h')},        // the cut part's bold-on still counts
      {8, std::string(80, ' '), std::string(80, 'h')},  // ten tabs: 80 columns, z cut
      {9, Padded(std::string(8, ' ') + "B" + std::string(7, ' ') + " n"),
       std::string(9, 'h') + std::string(71, 'n')},  // a TAB takes the emphasis it stands in
      {10, Padded(glyphs), std::string(80, 'n')},    // control bytes that only show
  };
  for (const auto& r : rows) {
    EXPECT_EQ(machine.RowText(r.row), r.text) << "row " << r.row;
    EXPECT_EQ(RowAttributes(machine, r.row), r.attributes) << "row " << r.row;
  }
}

// Emphasis is worked out down the page from row 2 and starts there as normal, whatever the lines
// above the page switched on.
TEST(Drawing, EmphasisCarriesAcrossLinesAndRowTwoResets) {
  TestMachine machine;
  const std::string text = NumberedLines(30) + Lines({"\x06"
                                                      "bold",
                                                      "still\x05 plain"});
  machine.Extended(kEnd);
  machine.Extended(kUp);
  machine.Extended(kUp);
  machine.Extended(kEnd);  // full page: line 31 bold, line 32 bold until its off code
  RunProgram(machine, MakeImage(text));
  EXPECT_EQ(LineOnRow(machine, 2), 10);
  EXPECT_EQ(machine.AttrAt(1, 23), 0x71);
  EXPECT_EQ(machine.AttrAt(1, 24), 0x71);
  // The off code takes no cell: "still" fills columns 1 to 5, the blank is column 6 and column 7
  // is the "p" of "plain".
  EXPECT_EQ(machine.AttrAt(7, 24), 0x70);

  TestMachine up;
  std::string tall = Lines({"\x06"
                            "bold",
                            "end\x05"}) +
                     NumberedLines(40);
  up.Extended(kPgDn);
  for (int i = 0; i < 18; ++i) up.Extended(kUp);  // line 2 ("end") comes back on row 2
  RunProgram(up, MakeImage(tall));
  EXPECT_EQ(up.Text(1, 2, 3), "end");
  EXPECT_EQ(up.AttrAt(1, 2), 0x70);
}

TEST(Drawing, DamagedBlocks) {
  TestMachine no_final_cr;
  RunProgram(no_final_cr, MakeImage("pTitle\rone\rtwo"));
  EXPECT_EQ(no_final_cr.RowText(3), Padded("two"));  // the last line keeps its last byte
  EXPECT_EQ(no_final_cr.RowText(4), std::string(80, ' '));

  TestMachine title_without_cr;
  // The title takes the whole text, so there are no lines below it, and Down must leave the empty
  // page as it is.
  title_without_cr.Extended(kDown);
  RunProgram(title_without_cr, MakeImage("fA title and nothing else"));
  EXPECT_EQ(title_without_cr.RowText(1), Padded("A title and nothing else"));
  EXPECT_EQ(title_without_cr.RowText(2), std::string(80, ' '));
  EXPECT_EQ(title_without_cr.Text(1, 25, 17), " End    <P>rint, ");

  TestMachine no_length;
  no_length.Fill('#', 0x07);
  // The bytes are in the image but the length field is 0, and the length decides: neither title
  // nor line is found, and the text rows are still blanked.
  RunProgram(no_length, testing_support::MakeImageWithLength("pTitle\rtext\r", 0));
  EXPECT_EQ(no_length.RowText(1), std::string(80, '#'));  // no title: the text is empty
  EXPECT_EQ(no_length.RowText(2), std::string(80, ' '));
  EXPECT_EQ(no_length.Text(1, 25, 17), " End" + std::string(13, ' '));

  TestMachine too_many_lines;
  too_many_lines.Extended(kEnd);
  RunProgram(too_many_lines, MakeImage(std::string(7100, '\r') + "lost"));
  EXPECT_EQ(Counter(too_many_lines), 6998);
  EXPECT_EQ(too_many_lines.Text(1, 25, 7), " End   ");

  // 6998 lines ending in CR and an unterminated one still fit the table: all are shown.
  TestMachine full_table;
  full_table.Extended(kEnd);
  RunProgram(full_table, MakeImage(std::string(6998, '\r') + "last"));
  EXPECT_EQ(Counter(full_table), 6999);
  EXPECT_EQ(full_table.RowText(24), Padded("last"));
}

// Four digits fill columns 76 to 79 completely, and column 80 must still be blank.
TEST(Drawing, CounterRightAligned) {
  TestMachine machine;
  machine.Extended(kEnd);
  RunProgram(machine, MakeImage(NumberedLines(1234)));
  EXPECT_EQ(machine.Text(76, 25, 5), "1234 ");
  EXPECT_EQ(machine.Text(1, 25, 7), " End   ");
}

TEST(Exit, EscRestoresTheScreen) {
  TestMachine machine;
  // 1Eh is none of the attributes MakeImage sets (1Fh, 70h, 71h), so finding it after the exit
  // shows that the colour from before the start came back.
  machine.Fill(' ', 0x1E);
  machine.Type("\x1B");
  const auto result = RunProgram(machine, MakeImage(NumberedLines(40, "fT")));
  // ASSERT and not EXPECT, because the next line dereferences the optional and the test must stop
  // if it is empty.
  ASSERT_TRUE(result.exit_code);
  EXPECT_EQ(*result.exit_code, 0);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(machine.RowText(row), std::string(80, ' '));
    EXPECT_EQ(machine.AttrAt(40, row), 0x1E);
  }
  EXPECT_EQ(machine.blinking, true);
  EXPECT_TRUE(machine.CursorVisible());
  EXPECT_EQ(machine.cursor_column, 1);
  EXPECT_EQ(machine.cursor_row, 1);
}

// Down comes before the break, so the break arrives after a key has already been handled. The exit
// code is 255, where Esc gives 0.
TEST(Exit, CtrlBreakEndsWith255) {
  TestMachine machine;
  machine.Extended(kDown);
  machine.Break();
  machine.Type("xyz");
  const auto result = RunProgram(machine, MakeImage(NumberedLines(40)));
  ASSERT_TRUE(result.exit_code);
  EXPECT_EQ(*result.exit_code, 255);
  EXPECT_EQ(machine.teletype.substr(machine.teletype.size() - 4), "^C\r\n");
  EXPECT_FALSE(machine.KeyAvailable());  // typed-ahead keys were dropped
}

}  // namespace
