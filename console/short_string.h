// A byte string of at most 255 code page 437 characters kept in place, for the texts that
// live for the whole run (the find text, an edited field), so that no key costs an allocation.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace console {

struct ShortString {
  uint8_t length = 0;
  std::array<char, 255> bytes{};

  ShortString() = default;
  explicit ShortString(std::string_view text) { Assign(text); }

  void Assign(std::string_view text) {
    length = static_cast<uint8_t>(std::min<std::size_t>(text.size(), bytes.size()));
    std::copy_n(text.begin(), length, bytes.begin());
  }
  std::string_view view() const { return {bytes.data(), length}; }
  bool empty() const { return length == 0; }
};

}  // namespace console
