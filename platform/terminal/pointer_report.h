// Mouse reports in the terminal's input. The SGR form (mode 1006), "Esc [ < Cb ; Cx ; Cy"
// ended by M (a press, a drag, the wheel) or m (a release), becomes a pointer event; the old
// X10 form, "Esc [ M" and three raw bytes, is only recognised so that it can be dropped whole.
// Pure: bytes in, an event out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/machine.h"

namespace terminal {

// The byte after "Esc [" that begins an SGR report.
inline constexpr uint8_t kSgrReportMark = '<';
inline bool EndsSgrReport(uint8_t final_byte) { return final_byte == 'M' || final_byte == 'm'; }

// "Esc [ M" and its button and two coordinate bytes, which may be any byte values.
inline constexpr std::size_t kX10ReportLength = 6;
inline constexpr uint8_t kX10ReportMark = 'M';

// The event of an SGR report, from its parameter bytes (those between "<" and the final
// byte). Empty for what the program has no use for (a move with no button held, the wheel
// turned sideways, extra buttons) and for a malformed report.
std::optional<platform::PointerEvent> DecodeSgrReport(const uint8_t* parameters, std::size_t count,
                                                      uint8_t final_byte);

}  // namespace terminal
