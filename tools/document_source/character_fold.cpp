// The fold table, in code point order.
#include "tools/document_source/character_fold.h"

#include <algorithm>
#include <array>

namespace tools {

namespace {

// Maps single Unicode characters to short replacement texts, looked up one at a time by
// FoldCharacter or lent whole by CharacterFolds. The no-break spaces U+2007 and U+202F become byte
// 0xFF, while the other spaces here become a plain one.
constexpr std::array<CharacterFold, 34> kFolds = {{
    {0x00A6, "|"},  {0x00A9, "(C)"}, {0x00AD, "-"},    {0x00AE, "(R)"}, {0x00B4, "'"},
    {0x00D7, "x"},  {0x02BC, "'"},   {0x2002, " "},    {0x2003, " "},   {0x2007, "\xFF"},
    {0x2009, " "},  {0x200A, " "},   {0x2010, "-"},    {0x2011, "-"},   {0x2012, "-"},
    {0x2013, "-"},  {0x2014, "-"},   {0x2015, "-"},    {0x2018, "'"},   {0x2019, "'"},
    {0x201A, "'"},  {0x201B, "'"},   {0x201C, "\""},   {0x201D, "\""},  {0x201E, "\""},
    {0x201F, "\""}, {0x2026, "..."}, {0x202F, "\xFF"}, {0x2032, "'"},   {0x2033, "\""},
    {0x2039, "<"},  {0x203A, ">"},   {0x2122, "TM"},   {0x2212, "-"},
}};

}  // namespace

std::span<const CharacterFold> CharacterFolds() { return kFolds; }

// The search compares each entry in turn, so it does not depend on the table's order. U+2026 gives
// three bytes, "...". The view points into a string literal and stays valid for the whole run.
std::optional<std::string_view> FoldCharacter(char32_t character) {
  const auto* const found =
      std::find_if(kFolds.begin(), kFolds.end(),
                   [&](const CharacterFold& fold) { return fold.character == character; });
  if (found == kFolds.end()) return std::nullopt;
  return found->bytes;
}

}  // namespace tools
