// Pieces of the printer stream that print tests compare against: page headers and line ends.
#pragma once

#include <string>

namespace testing_support {

inline std::string LineEnds(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\r\n";
  return text;
}

// The 6-line page header: the number right-aligned in 73 columns, ".", then line ends.
inline std::string PageHeader(int page) {
  const std::string number = std::to_string(page);
  return std::string(73 - number.size(), ' ') + number + "." + LineEnds(6);
}

}  // namespace testing_support
