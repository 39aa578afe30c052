// The SGR button byte: bits 0-1 the button (3: none), 4 Shift, 8 Meta, 16 Ctrl, 32 a move,
// 64 the wheel (its button 0 up, 1 down, 2 and 3 sideways), 128 the buttons past the wheel.
// The modifiers are dropped: a click or a turn of the wheel means the same with any of them.
// Coordinates are 1-based cells; a release names its button (the final byte is m).
#include "platform/terminal/pointer_report.h"

namespace terminal {
namespace {

constexpr int kMaxCoordinate = 99999;  // far past any terminal, and safe from overflow

// The three numbers of a report, each of at least one digit; false for anything else.
bool ParseThreeNumbers(const uint8_t* bytes, std::size_t count, int (&values)[3]) {
  std::size_t index = 0;
  bool digits = false;
  values[0] = values[1] = values[2] = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t byte = bytes[i];
    if (byte >= '0' && byte <= '9') {
      values[index] = values[index] * 10 + (byte - '0');
      if (values[index] > kMaxCoordinate) values[index] = kMaxCoordinate;
      digits = true;
    } else if (byte == ';' && digits && index < 2) {
      ++index;
      digits = false;
    } else {
      return false;
    }
  }
  return digits && index == 2;
}

}  // namespace

std::optional<platform::PointerEvent> DecodeSgrReport(const uint8_t* parameters, std::size_t count,
                                                      uint8_t final_byte) {
  int values[3];
  if (!EndsSgrReport(final_byte) || !ParseThreeNumbers(parameters, count, values))
    return std::nullopt;
  const int code = values[0];
  if (values[1] < 1 || values[2] < 1 || code > 255 || (code & 128) != 0) return std::nullopt;
  platform::PointerEvent event;
  event.button = static_cast<uint8_t>(code & 3);
  event.column = values[1];
  event.row = values[2];
  const bool released = final_byte == 'm';
  if ((code & 64) != 0) {
    if (released || event.button > 1) return std::nullopt;
    event.action =
        event.button == 0 ? platform::PointerAction::kWheelUp : platform::PointerAction::kWheelDown;
    event.button = 0;
    return event;
  }
  if (event.button == 3) return std::nullopt;  // a move with no button, or a release without one
  if ((code & 32) != 0) {
    if (released) return std::nullopt;
    event.action = platform::PointerAction::kDrag;
  } else {
    event.action = released ? platform::PointerAction::kRelease : platform::PointerAction::kPress;
  }
  return event;
}

}  // namespace terminal
