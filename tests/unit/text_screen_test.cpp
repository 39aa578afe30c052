// Text screen services on the test machine: cell writes, attributes and display detection
// over the BIOS answers of the displays the viewer must recognise.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <utility>

#include "console/text_screen.h"
#include "tests/support/test_machine.h"

namespace {

using testing_support::TestMachine;
using testing_support::VideoBios;

// Column 75 leaves six cells on an 80-column row, so A to F end row 3 and G to J take columns 1 to
// 4 of row 4. The blank at column 5 shows the run stops there.
TEST(FastWrite, WrapsToNextRowAndLeavesCursorAndAttribute) {
  TestMachine machine;
  console::Console con(machine);
  console::ConsoleStartup(con);
  // 0x42 differs from the 0x1E passed to FastWrite, so the later check would notice the call's
  // attribute leaking into CurrentAttr.
  con.CurrentAttr = 0x42;
  console::SetCursorPos(con, 5, 5);
  console::FastWrite(con, 75, 3, 0x1E, "ABCDEFGHIJ");
  EXPECT_EQ(machine.Text(75, 3, 6), "ABCDEF");
  EXPECT_EQ(machine.Text(1, 4, 4), "GHIJ");
  EXPECT_EQ(machine.AttrAt(1, 4), 0x1E);
  EXPECT_EQ(machine.Text(5, 4, 1), " ");
  EXPECT_EQ(con.CurrentAttr, 0x42);
  EXPECT_EQ(console::CursorColumn(con), 5);
  EXPECT_EQ(console::CursorRow(con), 5);
  // An empty string must touch no cell, not even its attribute: column 1 of row 1 still holds 0x07
  // afterwards.
  console::FastWrite(con, 1, 1, 0x1E, "");
  EXPECT_EQ(machine.AttrAt(1, 1), 0x07);
}

// Row 25 is the last of this page, so X and Y fill columns 79 and 80, while Z and W have no row to
// wrap to and are dropped.
TEST(FastWrite, DropsCellsPastThePage) {
  TestMachine machine(25);
  console::Console con(machine);
  console::FastWrite(con, 79, 25, 0x07, "XYZW");
  EXPECT_EQ(machine.Text(79, 25, 2), "XY");
}

// The last two rows' characters, and their attributes as 'w' where written and '.' elsewhere.
std::pair<std::string, std::string> BottomRows(const TestMachine& machine) {
  std::string characters, attributes;
  for (int row = 24; row <= 25; ++row) {
    characters += machine.RowText(row);
    for (int column = 1; column <= 80; ++column)
      attributes += machine.AttrAt(column, row) == 0x1E ? 'w' : '.';
  }
  return {characters, attributes};
}

// Column 3 of row 24 is offset 2 in the two rows' 160 cells, which leaves 158. Lengths 157 and 158
// stop just short of the end and exactly on it; 200 must be cut to 158.
TEST(FastWrite, RunsOfEveryLengthFillTheirCellsOnly) {
  // From column 3 of row 24, on the last 158 cells of the page: the longest run past its end.
  for (const std::size_t length : {1, 15, 16, 17, 31, 32, 33, 80, 157, 158, 200}) {
    SCOPED_TRACE(length);
    TestMachine machine(25);
    // The filler must differ from the text and from 0x1E, or a cell written by mistake would look
    // the same as one left alone.
    machine.Fill('#', 0x07);
    console::Console con(machine);
    std::string text;
    // The letters repeat every 26 cells, not every 16 or 32, so a block of those sizes written
    // twice or out of place shows up as wrong text.
    for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + i % 26));
    console::FastWrite(con, 3, 24, 0x1E, text);
    const std::size_t written = std::min<std::size_t>(length, 158);
    const auto [characters, attributes] = BottomRows(machine);
    EXPECT_EQ(characters, "##" + text.substr(0, written) + std::string(158 - written, '#'));
    EXPECT_EQ(attributes, ".." + std::string(written, 'w') + std::string(158 - written, '.'));
  }
}

// The background goes in the high four bits and the foreground in the low four: foreground 10 on
// background 1 is 1 * 16 + 10, or 0x1A.
TEST(MakeAttr, ComposesBackgroundAndForeground) {
  EXPECT_EQ(console::MakeAttr(15, 1), 0x1F);
  EXPECT_EQ(console::MakeAttr(10, 1), 0x1A);
  EXPECT_EQ(console::MakeAttr(0, 15), 0xF0);
  EXPECT_EQ(console::MakeAttr(14, 0), 0x0E);
  EXPECT_EQ(console::RepeatChar('x', 0).view(), "");
  EXPECT_EQ(console::RepeatChar('x', 3).view(), "xxx");
}

// Type and colour are checked apart because they can disagree: the VGA in mode 2 is still
// kVgaColour, yet IsColourScreen must be false.
TEST(DisplayDetection, BiosCases) {
  struct Case {
    const char* name;
    VideoBios bios;
    console::DisplayType type;
    bool colour, ega_or_vga;
  } cases[] = {
      {"VGA colour", VideoBios::VgaColour(), console::kVgaColour, true, true},
      {"monochrome", VideoBios::Monochrome(), console::kMda, false, false},
      {"CGA", VideoBios::Cga(), console::kCga, true, false},
      {"EGA colour, no 1Ah",
       {3, std::nullopt, 0, 0x20, false, false},
       console::kEgaColour,
       true,
       true},
      {"EGA mono, no 1Ah",
       {7, std::nullopt, 1, 0x30, false, false},
       console::kEgaMono,
       false,
       true},
      {"MCGA mono", {3, 11, std::nullopt, 0x20, true, false}, console::kMcgaMono, false, true},
      {"MCGA colour", {3, 12, std::nullopt, 0x20, true, false}, console::kMcgaColour, true, true},
      {"unknown code", {3, 2, std::nullopt, 0x20, false, false}, console::kCga, true, false},
      {"VGA in mode 2", {2, 8, 0, 0x20, true, true}, console::kVgaColour, false, true},
      {"equipment mono",
       {7, std::nullopt, std::nullopt, 0x30, false, false},
       console::kMda,
       false,
       false},
  };
  for (const Case& c : cases) {
    TestMachine machine(25, c.bios);
    console::Console con(machine);
    EXPECT_EQ(console::DetectDisplayType(con), c.type) << c.name;
    EXPECT_EQ(console::IsColourScreen(con), c.colour) << c.name;
    EXPECT_EQ(console::IsEgaOrVga(con), c.ega_or_vga) << c.name;
  }
}

TEST(VideoInit, SegmentSnowCheckAndCursorShape) {
  {
    TestMachine machine(25, VideoBios::Monochrome());
    console::Console con(machine);
    console::VideoInit(con);
    console::CursorInit(con);
    EXPECT_EQ(con.VideoSegment, 0xB000);
    EXPECT_FALSE(con.SnowCheck);
    console::ShowCursor(con);
    EXPECT_EQ(machine.cursor_start, 12);
    EXPECT_EQ(machine.cursor_end, 13);
    console::HideCursor(con);
    // Bit 5 of the start line, 0x20, is what switches the cursor off on PC video hardware.
    EXPECT_EQ(machine.cursor_start, 0x20);
    EXPECT_EQ(machine.cursor_end, 0);
  }
  {
    TestMachine machine(25, VideoBios::Cga());
    console::Console con(machine);
    console::VideoInit(con);
    console::CursorInit(con);
    EXPECT_EQ(con.VideoSegment, 0xB800);
    EXPECT_TRUE(con.SnowCheck);
    console::ShowCursor(con);
    EXPECT_EQ(machine.cursor_start, 6);
    EXPECT_EQ(machine.cursor_end, 7);
    console::BlinkOff(con, 2);
    // The two values sent to the mode port differ only in bit 5: 0x29 is 0x09 with 0x20 added, the
    // blink enable bit.
    EXPECT_EQ(machine.port_writes.back().second, 0x09);
    EXPECT_EQ(machine.port_writes.back().first, 0x3D8);
    console::BlinkOn(con, 2);
    EXPECT_EQ(machine.port_writes.back().second, 0x29);
  }
}

// A CGA whose CRT status port answers from a script, then with the last value for ever.
class ScriptedCrt : public TestMachine {
 public:
  // The script needs at least one answer, since ReadPort takes the front of the queue without
  // checking for an empty one.
  ScriptedCrt(std::initializer_list<uint8_t> answers)
      : TestMachine(25, VideoBios::Cga()), answers_(answers) {}
  uint8_t ReadPort(uint16_t port) override {
    // Other ports neither use up an answer nor count, so reads is the number of status polls
    // alone.
    if (port != 0x3DA) return 0xFF;
    ++reads;
    const uint8_t value = answers_.front();
    if (answers_.size() > 1) answers_.pop_front();
    return value;
  }
  int reads = 0;

 private:
  std::deque<uint8_t> answers_;
};

// Bit 3 of the status marks a vertical retrace and ends the wait at once; bit 0 marks a horizontal
// one, which counts only from its start. With 0x01, 0x00, 0x00, 0x01 the first read lands inside a
// retrace, the second sees it end and the fourth sees the next begin, hence four reads. With no
// retrace the polling stops at 1000 reads and the cell is still written.
TEST(FastWrite, SnowCheckWaitsForARetraceBeforeEachCell) {
  struct Case {
    const char* name;
    std::initializer_list<uint8_t> answers;
    int reads;
  } cases[] = {
      {"in a vertical retrace", {0x08}, 1},
      {"vertical retrace during the horizontal one", {0x01, 0x01, 0x09}, 3},
      {"display, then a horizontal retrace", {0x00, 0x00, 0x01}, 3},
      {"end of a horizontal retrace, then the next", {0x01, 0x00, 0x00, 0x01}, 4},
      {"never a retrace: the wait is bounded", {0x00}, 1000},
  };
  for (const Case& c : cases) {
    ScriptedCrt machine(c.answers);
    console::Console con(machine);
    // VideoInit sets SnowCheck, so it has to precede the write. The count runs from construction,
    // so the expected totals also require that start-up does not poll the status port.
    console::VideoInit(con);
    ASSERT_TRUE(con.SnowCheck);
    console::FastWrite(con, 1, 1, 0x1F, "A");
    EXPECT_EQ(machine.reads, c.reads) << c.name;
    EXPECT_EQ(machine.Text(1, 1, 1), "A") << c.name;
  }
}

}  // namespace
