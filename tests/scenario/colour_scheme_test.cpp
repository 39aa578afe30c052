// The colour parameter on the test machine: which parameters choose a scheme, which are
// answered with "Valid colours 0..18" before anything is drawn, and the start-up palette.
#include <gtest/gtest.h>

#include <string_view>

#include "console/colour_schemes.h"
#include "tests/support/program_run.h"

namespace {

using testing_support::MakeImage;
using testing_support::RunProgram;
using testing_support::TestMachine;
using testing_support::VideoBios;

// Title, plain text, emphasised text: each of the three palette attributes on the screen.
const std::string kDocument =
    "pTitle\rPlain \x03"
    "Bold\x04 text\r";

// The three attributes a scheme sets, kept together so that one EXPECT_EQ compares them all.
struct Shown {
  uint8_t normal, highlight, status;
  bool operator==(const Shown&) const = default;
};

// Lets a failed comparison print the attributes in hexadecimal, as the tables write them. The
// casts are needed because a uint8_t would be streamed as a character.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  return out << std::hex << int(shown.normal) << '/' << int(shown.highlight) << '/'
             << int(shown.status);
}

// Reads one cell for each attribute: column 1 of row 2 is the P of "Plain", column 7 is the B of
// "Bold" (six cells of "Plain " come before it, and the code \x03 takes none), and column 1 of row
// 1 belongs to the title.
Shown ShownPalette(const TestMachine& machine) {
  return {machine.AttrAt(1, 2), machine.AttrAt(7, 2), machine.AttrAt(1, 1)};
}

// Covers the accepted spellings: leading spaces, a sign, leading zeros and hexadecimal after a
// dollar sign in either case. "18" and "$12" are the same number, so they must give the same
// palette, and "-0" counts as 0.
TEST(ColourParameter, AcceptedNumbersChooseTheirScheme) {
  struct Case {
    std::string param;
    Shown palette;
  } cases[] = {
      {"18", {0x6E, 0x6F, 0x40}},   {"+7", {0x0E, 0x0F, 0x1F}}, {"007", {0x0E, 0x0F, 0x1F}},
      {"$A", {0x1F, 0x1E, 0x90}},   {"$a", {0x1F, 0x1E, 0x90}}, {"$12", {0x6E, 0x6F, 0x40}},
      {"0", {0x07, 0x0E, 0x70}},    {"-0", {0x07, 0x0E, 0x70}}, {"  15", {0x9F, 0x9E, 0x70}},
      {"+$0D", {0x1E, 0x1F, 0x70}}, {"1", {0x07, 0x0C, 0x80}},  {"16", {0x5E, 0x5F, 0x40}},
  };
  for (const Case& c : cases) {
    TestMachine machine;
    machine.SetParams({c.param});
    const auto result = RunProgram(machine, MakeImage(kDocument));
    // An empty exit code means that the program did not end by itself, as it does after refusing a
    // parameter.
    EXPECT_FALSE(result.exit_code) << c.param;
    EXPECT_EQ(ShownPalette(machine), c.palette) << c.param;
    // The title's attribute was compared above; the bottom row must carry the same one.
    EXPECT_EQ(machine.AttrAt(1, 25), c.palette.status) << c.param;
    EXPECT_TRUE(machine.teletype.find("Valid") == std::string::npos) << c.param;
  }
}

// An attribute from its colours' names, "yellow on blue": the foreground in the low nibble,
// the background in the high one.
uint8_t Colours(std::string_view foreground_on_background) {
  static constexpr std::string_view kNames[16] = {
      "black",     "blue",          "green",     "cyan",       "red",         "magenta",
      "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
      "light red", "light magenta", "yellow",    "white"};
  // The background name starts four characters after this position, the length of " on ". For
  // "yellow on blue" the names give 14 and 1, so the result is 14 | 1 << 4 = 0x1E; the shift binds
  // tighter than the or. A background from 8 up sets the top bit: "white on light blue" is 0x9F.
  const std::size_t on = foreground_on_background.find(" on ");
  auto number = [](std::string_view name) {
    for (int i = 0; i < 16; ++i) {
      if (kNames[i] == name) return i;
    }
    // A misspelt name in the table fails the test here, and the 0 returned only lets the run go
    // on.
    ADD_FAILURE() << "no colour named " << name;
    return 0;
  };
  return static_cast<uint8_t>(number(foreground_on_background.substr(0, on)) |
                              number(foreground_on_background.substr(on + 4)) << 4);
}

// The row index is the scheme number, so the order of the rows is part of what is tested. Each
// number is passed in plain decimal; other spellings are covered by the test above.
TEST(ColourParameter, EverySchemeNumberShowsItsRow) {
  // Text, emphasis and status line of schemes 0..18, by their colours' names.
  const char* const table[19][3] = {
      {"light grey on black", "yellow on black", "black on light grey"},
      {"light grey on black", "light red on black", "black on dark grey"},
      {"light grey on black", "light red on black", "black on red"},
      {"light grey on black", "yellow on black", "black on dark grey"},
      {"light grey on black", "white on black", "yellow on blue"},
      {"white on black", "yellow on black", "white on red"},
      {"green on black", "cyan on black", "black on dark grey"},
      {"yellow on black", "white on black", "white on blue"},
      {"cyan on black", "white on black", "black on light blue"},
      {"cyan on black", "white on black", "black on cyan"},
      {"white on blue", "yellow on blue", "black on light blue"},
      {"white on blue", "yellow on blue", "black on light grey"},
      {"white on blue", "yellow on blue", "black on cyan"},
      {"yellow on blue", "white on blue", "black on light grey"},
      {"light green on blue", "white on blue", "black on light blue"},
      {"white on light blue", "yellow on light blue", "black on light grey"},
      {"yellow on magenta", "white on magenta", "black on red"},
      {"white on dark grey", "yellow on dark grey", "black on light grey"},
      {"yellow on brown", "white on brown", "black on red"},
  };
  for (int scheme = 0; scheme <= 18; ++scheme) {
    TestMachine machine;
    machine.SetParams({std::to_string(scheme)});
    RunProgram(machine, MakeImage(kDocument));
    const Shown expected{Colours(table[scheme][0]), Colours(table[scheme][1]),
                         Colours(table[scheme][2])};
    EXPECT_EQ(ShownPalette(machine), expected) << scheme;
  }
}

// Each text must fail as a whole: a number just outside the range ("19", "-1", or "$13", which is
// 19), a sign or dollar without digits, or anything after the digits, even a space, although
// leading spaces are accepted.
TEST(ColourParameter, RefusedParametersAnswerAndEndBeforeDrawing) {
  const std::string refused[] = {
      "19",
      "-1",
      "$13",
      "5x",
      "abc",
      "",
      "$",
      "+",
      "-",
      "7 ",
      "1 8",
      "$G",
      "0x7",
      "++7",
      "4294967303",  // 7 beyond the 32-bit range
      "$100000007",  // the same in hexadecimal
      "99999999999999999999",
      "-2147483648",
      "2147483647",
      std::string(256, '0') + "7",  // longer than a parameter may be
  };
  for (const std::string& param : refused) {
    for (VideoBios bios : {VideoBios::VgaColour(), VideoBios::Cga(), VideoBios::Monochrome()}) {
      TestMachine machine(25, bios);
      // The screen starts full of dots, so that anything the viewer drew would show up as a
      // changed row.
      machine.Fill('.', 0x07);
      machine.SetParams({param});
      // A key is left waiting so that the check further down can tell whether the program read
      // one.
      machine.Type("x");
      const auto result = RunProgram(machine, MakeImage(kDocument));
      // An assertion rather than an expectation, because the next line dereferences the exit code.
      ASSERT_TRUE(result.exit_code) << param;
      EXPECT_EQ(*result.exit_code, 0) << param;
      EXPECT_EQ(machine.teletype, "\r\nValid colours 0..18\r\n") << param;
      // Nothing of the viewer's screen: no title, no text, no status line; cursor untouched.
      EXPECT_EQ(machine.RowText(1), std::string(80, '.')) << param;
      // Row 2 is left out of the dot checks; the answer itself starts with a line break.
      for (int row = 3; row <= 25; ++row) EXPECT_EQ(machine.RowText(row), std::string(80, '.'));
      EXPECT_TRUE(machine.CursorVisible()) << param;
      EXPECT_TRUE(machine.KeyAvailable()) << param;  // no key was read
      EXPECT_EQ(machine.events.size(), 0u) << param;
      // Blinking is back on where the start-up had switched it off.
      if (bios.mode == 7) {
        EXPECT_FALSE(machine.blinking.has_value()) << param;
      } else {
        EXPECT_EQ(machine.blinking, true) << param;
      }
    }
  }
}

// Only a single parameter is looked at. With two or more, neither valid numbers ("7", "8") nor
// refused ones ("abc", "19") have any effect, and no answer is printed.
TEST(ColourParameter, TwoParametersOrNoneKeepTheStartUpPalette) {
  const std::vector<std::string> param_lists[] = {{}, {"7", "8"}, {"abc", "19"}, {"1", "2", "3"}};
  for (const auto& params : param_lists) {
    TestMachine colour;
    colour.SetParams(params);
    // The image takes its attributes as status, normal, highlight, while Shown lists normal,
    // highlight, status, hence the different order in the expectation.
    const auto result = RunProgram(colour, MakeImage(kDocument, 0x4E, 0x1F, 0x1A));
    EXPECT_FALSE(result.exit_code) << params.size();
    EXPECT_EQ(ShownPalette(colour), (Shown{0x1F, 0x1A, 0x4E})) << params.size();
    EXPECT_TRUE(colour.teletype.find("Valid") == std::string::npos) << params.size();

    TestMachine mono(25, VideoBios::Monochrome());
    mono.SetParams(params);
    RunProgram(mono, MakeImage(kDocument, 0x4E, 0x1F, 0x1A));
    // On the monochrome display the image's own colours do not appear; a fixed palette takes their
    // place.
    EXPECT_EQ(ShownPalette(mono), (Shown{0x07, 0x0E, 0x70})) << params.size();
  }
}

// A chosen scheme, unlike the start-up palette, does not depend on the display: scheme 5 gives
// white on black, yellow on black and white on red in every mode tried here.
TEST(ColourParameter, SchemeOnMonochromeIsAppliedAsOnColour) {
  for (VideoBios bios : {VideoBios::Monochrome(), VideoBios::Cga(), VideoBios::VgaColour()}) {
    TestMachine machine(25, bios);
    machine.SetParams({"5"});
    RunProgram(machine, MakeImage(kDocument));
    EXPECT_EQ(ShownPalette(machine), (Shown{0x0F, 0x0E, 0x4F})) << int(bios.mode);
  }
}

}  // namespace
