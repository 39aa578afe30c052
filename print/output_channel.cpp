// The print output channel over a byte sink. Numbers are formatted into a small buffer on the
// stack: a print job allocates nothing.
#include "print/output_channel.h"

#include <charconv>

namespace print {

platform::OutputResult MachineSink::Write(const uint8_t* bytes, std::size_t count) {
  return machine_.WriteOutput(bytes, count);
}

void MachineSink::Close() { machine_.CloseOutput(); }

void OutputChannel::WriteBytes(const uint8_t* bytes, std::size_t count) {
  // A closed or given-up channel drops the bytes without raising failed_, so callers may go on
  // writing unchecked. An earlier failure does not stop later writes.
  if (!open_ || given_up_ || count == 0) return;
  switch (sink_.Write(bytes, count)) {
    case platform::OutputResult::kWritten:
      break;
    case platform::OutputResult::kFailed:
      failed_ = true;
      break;
    case platform::OutputResult::kGivenUp:
      // Nothing lowers this flag again, and TakeError does not report it; callers learn of it from
      // GivenUp.
      given_up_ = true;
      break;
  }
}

void OutputChannel::Close() {
  if (!open_) return;
  // Cleared before the sink is closed, so a second Close, such as the destructor's after an
  // explicit one, returns at the check above.
  open_ = false;
  sink_.Close();
}

bool OutputChannel::TakeError() {
  const bool failed = failed_;
  failed_ = false;
  return failed;
}

void WriteByte(OutputChannel& channel, uint8_t byte) { channel.WriteBytes(&byte, 1); }

void WriteText(OutputChannel& channel, std::string_view text) {
  channel.WriteBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void WriteLineEnd(OutputChannel& channel) {
  static constexpr uint8_t kLineEnd[] = {13, 10};
  channel.WriteBytes(kLineEnd, sizeof kLineEnd);
}

void WriteNumber(OutputChannel& channel, unsigned value, int width) {
  // Room enough for a 32-bit value, which has at most ten digits, so the conversion's error code
  // is not looked at.
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const int length = static_cast<int>(end - digits);
  char field[96];
  int padding = width > length ? width - length : 0;
  // An overlong field loses padding, not digits: 42 in a width of 200 is written as 94 spaces and
  // two digits, filling the 96 bytes. In a width of 5 it gets three spaces.
  if (padding + length > static_cast<int>(sizeof field))
    padding = static_cast<int>(sizeof field) - length;
  for (int i = 0; i < padding; ++i) field[i] = ' ';
  for (int i = 0; i < length; ++i) field[padding + i] = digits[i];
  channel.WriteBytes(reinterpret_cast<const uint8_t*>(field),
                     static_cast<std::size_t>(padding) + static_cast<std::size_t>(length));
}

}  // namespace print
