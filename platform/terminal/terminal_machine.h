// The terminal machine: the PC the viewer runs on, made of the user's terminal. The text page
// lives in memory and is shown as one frame whenever the program is about to wait; keys are
// read from the terminal byte by byte and decoded into the PC's keyboard bytes; "LPT1" is the
// printer that NOLVEX_PRINTER names.
//
// The terminal is left alone until the first frame: a program that ends before it (the answer
// to a bad colour number) prints its teletype text as plain lines and changes nothing else.
//
// A resize is shown at once: the page as it stands is drawn again in the new size (its bottom
// row kept in view), or, below 80x24, a one-line notice in its place. The page itself takes
// the new number of rows only when the program takes the new size (TakeNewSize), so a
// command that is running keeps the layout it began with. A new size that comes during an
// idle wait ends the wait and is drawn at the program's next one, after it took the size.
//
// Mouse reports are asked for (SGR, mode 1006) unless NOLVEX_MOUSE=0, which asks for the
// terminal's alternate scroll instead; both are switched off whenever the terminal is given
// back.
//
// In the line mode (lines_only) no frame is ever shown: the teletype text is the display,
// written at every wait, and the terminal's size is not followed (line_display.h).
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_buffer.h"
#include "platform/machine.h"
#include "platform/terminal/full_screen.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/line_display.h"
#include "platform/terminal/printer_connection.h"
#include "platform/terminal/terminal_probe.h"
#include "platform/text_page.h"

namespace terminal {

class TerminalMachine final : public platform::Machine {
 public:
  // lines_only: the line mode's teletype (line_display.h) instead of the full screen.
  TerminalMachine(int rows, const TerminalKind& kind, bool lines_only, int argc, char** argv);
  ~TerminalMachine() override;
  TerminalMachine(const TerminalMachine&) = delete;
  TerminalMachine& operator=(const TerminalMachine&) = delete;

  // Gives the terminal back as it was found (or, when no frame was ever shown, prints the
  // teletype text). Safe to call more than once. interrupted: a signal ends the program.
  void Finish(bool interrupted = false);
  // Gives the terminal back (Finish) and ends the process with the code.
  [[noreturn]] void EndProcess(int code);

  int Rows() const override { return page_.Rows(); }
  platform::Cell* Page() override { return page_.Cells(); }

  bool KeyAvailable() override;
  uint8_t ReadKeyByte() override;
  void IdleWait() override;
  bool TakeBreak() override;
  std::optional<platform::PointerEvent> TakePointerEvent() override;
  std::optional<platform::ScreenSize> TakeNewSize() override;

  void Delay(unsigned milliseconds) override;
  void Beep() override;
  void TeletypeEcho(uint8_t byte) override;
  bool LinesOnly() const override;
  void TypeLines(bool on) override;

  uint8_t PrinterStatus() override;
  bool FileExists(std::string_view name) override;
  bool OpenOutput(std::string_view name) override;
  platform::OutputResult WriteOutput(const uint8_t* bytes, std::size_t count) override;
  void CloseOutput() override;

  [[noreturn]] void Exit(int code) override;

 private:
  void EnsureFullScreen();
  // A crash from now on puts the terminal back with the current leave sequence.
  void ArmRestore();
  void Present(bool redraw_all = false);
  // Waits up to timeout_ms (-1: no limit) for input or a signal, then takes what came.
  void Pump(int timeout_ms);
  // The longest a wait for input may last: timeout_ms, cut short while a lone Esc or half a
  // sequence waits to be settled.
  int KeyWaitLimit(int timeout_ms) const;
  void TakeKeys(const DecodedKeys& keys);
  void TakeKey(Key key);
  void QueuePointer(const platform::PointerEvent& event);
  void WaitForForeground();
  void FollowTerminalSize();
  void ActOnSignals();
  void Suspend();
  void ReapSpoolers();
  bool HasKeyOrBreak() const { return keys_.HasKeyByte() || break_requested_; }
  int SettleDelayMs() const;
  // What ends a write the output does not take: Esc or Ctrl-Break waiting. Other keys wait
  // with the bytes.
  bool ShouldAbandonWrite() const;

  TerminalKind kind_;
  bool lines_only_;
  std::string name_;  // as the program was started, for its message
  platform::TextPage page_;
  FullScreen full_screen_;
  bool entered_ = false;
  bool finished_ = false;
  int wake_fd_ = -1;

  KeyDecoder decoder_;
  platform::KeyBuffer keys_;  // and the pointer events beside them
  bool break_requested_ = false;
  std::optional<platform::ScreenSize> new_size_;  // not yet taken by the program
  bool news_ = false;          // a pointer event or a size came since the last IdleWait
  bool idle_waiting_ = false;  // inside IdleWait, which returns to the program on news_
  bool redraw_due_ = false;    // the terminal's contents are unknown: the next frame sends all

  // The teletype text: before the first frame, or all there is in the line mode.
  LineDisplay lines_;

  PrinterConnection output_;
  bool output_waiting_ = false;  // a write to the output waits while keys are read
  std::vector<pid_t> spoolers_;  // spooler commands started and not yet reaped
};

}  // namespace terminal
