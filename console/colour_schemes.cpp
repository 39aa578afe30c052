// The scheme table. Schemes 1, 3, 6, 8, 10, 14, 15 and 17 use bright backgrounds (bit 7),
// which show as such because the start-up switches blinking off.
#include "console/colour_schemes.h"

#include <algorithm>
#include <array>

namespace console {
namespace {

// Normal, highlight, status: the order of the Palette record.
constexpr std::array<Palette, kHighestColourScheme + 1> kSchemes{{
    {0x07, 0x0E, 0x70},  //  0 light grey, yellow on black; black on light grey
    {0x07, 0x0C, 0x80},  //  1 light grey, light red on black; black on dark grey
    {0x07, 0x0C, 0x40},  //  2 light grey, light red on black; black on red
    {0x07, 0x0E, 0x80},  //  3 light grey, yellow on black; black on dark grey
    {0x07, 0x0F, 0x1E},  //  4 light grey, white on black; yellow on blue
    {0x0F, 0x0E, 0x4F},  //  5 white, yellow on black; white on red
    {0x02, 0x03, 0x80},  //  6 green, cyan on black; black on dark grey
    {0x0E, 0x0F, 0x1F},  //  7 yellow, white on black; white on blue
    {0x03, 0x0F, 0x90},  //  8 cyan, white on black; black on light blue
    {0x03, 0x0F, 0x30},  //  9 cyan, white on black; black on cyan
    {0x1F, 0x1E, 0x90},  // 10 white, yellow on blue; black on light blue
    {0x1F, 0x1E, 0x70},  // 11 white, yellow on blue; black on light grey
    {0x1F, 0x1E, 0x30},  // 12 white, yellow on blue; black on cyan
    {0x1E, 0x1F, 0x70},  // 13 yellow, white on blue; black on light grey
    {0x1A, 0x1F, 0x90},  // 14 light green, white on blue; black on light blue
    {0x9F, 0x9E, 0x70},  // 15 white, yellow on light blue; black on light grey
    {0x5E, 0x5F, 0x40},  // 16 yellow, white on magenta; black on red
    {0x8F, 0x8E, 0x70},  // 17 white, yellow on dark grey; black on light grey
    {0x6E, 0x6F, 0x40},  // 18 yellow, white on brown; black on red
}};

}  // namespace

// The colour parameter lets only 0..18 through; the bound merely keeps any other caller
// inside the table.
Palette ColourScheme(uint8_t scheme) { return kSchemes[std::min(scheme, kHighestColourScheme)]; }

void ApplyColourScheme(Palette& palette, uint8_t scheme) { palette = ColourScheme(scheme); }

}  // namespace console
