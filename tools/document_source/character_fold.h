// The characters an author's text often holds that code page 437 lacks, and the code page 437
// text that stands in for each with --fold: typographic dashes, quotes and spaces, the
// ellipsis, a few signs. nolvex-embed(1) lists the same table.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tools {

struct CharacterFold {
  char32_t character;
  std::string_view bytes;  // code page 437 bytes, never a control code
};

std::span<const CharacterFold> CharacterFolds();

// The bytes that stand in for character, or empty when it has no fold.
std::optional<std::string_view> FoldCharacter(char32_t character);

}  // namespace tools
