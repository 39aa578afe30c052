// The printer's control codes (Epson ESC/P) that the dialog and the engine send. An Esc here
// is a byte for the printer, never the key of that name (platform/key_codes.h).
#pragma once

#include <cstdint>

namespace print {

inline constexpr uint8_t kPrinterEsc = 27;       // starts every command below
inline constexpr uint8_t kPrinterFormFeed = 12;  // the next sheet
inline constexpr uint8_t kSetPageLength = 'C';   // Esc C n: a page of n lines

}  // namespace print
