// The text page's size: 80 columns, and as many rows as the display has, within these bounds.
#pragma once

namespace platform {

inline constexpr int kPageColumns = 80;
inline constexpr int kMaxPageRows = 255;
inline constexpr int kMinimumRows = 24;  // the smallest screen the page is laid out on

}  // namespace platform
