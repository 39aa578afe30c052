// The print output channel: the one sequential byte channel a print job writes to, the printer
// ("LPT1") or a file. Line ends are CR LF. Each write is attempted; a failure is remembered
// until the status is taken, as a text channel's error status after each write. A write given
// up for the reader's Esc is no failure: it ends the job's output, so that what arrives is
// always the start of the job's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/machine.h"

namespace print {

// Where the channel's bytes go. The machine's output in the program; memory in tests, so that
// the engine's output can be compared byte for byte. The channel writes to its sink only
// while it is open, and closes it once.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual platform::OutputResult Write(const uint8_t* bytes, std::size_t count) = 0;
  virtual void Close() = 0;
};

// The machine's output, opened by the print dialog before the sink is made.
class MachineSink final : public ByteSink {
 public:
  explicit MachineSink(platform::Machine& machine) : machine_(machine) {}
  platform::OutputResult Write(const uint8_t* bytes, std::size_t count) override;
  void Close() override;

 private:
  platform::Machine& machine_;
};

// One job's channel. Closing is done once; the destructor closes a channel that is still open,
// so that a run ended from inside the job (Ctrl-Break) still leaves the output closed.
class OutputChannel {
 public:
  explicit OutputChannel(ByteSink& sink) : sink_(sink) {}
  ~OutputChannel() { Close(); }
  OutputChannel(const OutputChannel&) = delete;
  OutputChannel& operator=(const OutputChannel&) = delete;

  void WriteBytes(const uint8_t* bytes, std::size_t count);
  void Close();
  bool IsOpen() const { return open_; }

  // Whether a write failed since the status was last taken; taking it clears it.
  bool TakeError();
  // Whether a write was given up; every later write is then refused.
  bool GivenUp() const { return given_up_; }

 private:
  ByteSink& sink_;
  bool failed_ = false;
  bool given_up_ = false;
  bool open_ = true;
};

void WriteByte(OutputChannel& channel, uint8_t byte);
void WriteText(OutputChannel& channel, std::string_view text);
void WriteLineEnd(OutputChannel& channel);
// The number as decimal text, right-aligned with leading spaces in a field of width
// characters; a width of 0 or less (or one too small) gives just the digits.
void WriteNumber(OutputChannel& channel, unsigned value, int width);

}  // namespace print
