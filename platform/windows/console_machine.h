// The console machine: the PC the viewer runs on, made of a Windows console. The text page
// lives in memory and is shown as cells on a screen buffer of the program's own, sized to the
// window, whenever the program is about to wait; keys, the mouse and the window's sizes come
// as the console's input events. "LPT1" is the printer of console_printer.h.
//
// The console is left alone until the first frame: a program that ends before it (the answer
// to a bad colour number) writes its teletype text as lines on the console and changes
// nothing else. From the first frame on, the reader's screen buffer stays as it was behind
// the program's, and the input modes are the program's: the console's processing of Ctrl-C
// off (it comes as a key), window and, unless NOLVEX_MOUSE=0, mouse events on, and with
// them quick-edit off, since a console in quick-edit mode takes the mouse for its selection.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/text_page.h"
#include "platform/windows/console_input.h"
#include "platform/windows/console_printer.h"

namespace windows {

class ConsoleMachine final : public platform::Machine {
 public:
  // input and output: the console's input handle and the reader's screen buffer; window: its
  // size now.
  ConsoleMachine(HANDLE input, HANDLE output, platform::ScreenSize window,
                 std::vector<std::string> params, const std::string& name);
  ~ConsoleMachine() override;
  ConsoleMachine(const ConsoleMachine&) = delete;
  ConsoleMachine& operator=(const ConsoleMachine&) = delete;

  // Gives the console back as it was found (or, when no frame was ever shown, writes the
  // teletype text). Safe to call more than once.
  void Finish();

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

  uint8_t PrinterStatus() override;
  bool FileExists(std::string_view name) override;
  bool OpenOutput(std::string_view name) override;
  platform::OutputResult WriteOutput(const uint8_t* bytes, std::size_t count) override;
  void CloseOutput() override;

  [[noreturn]] void Exit(int code) override;

 private:
  void EnsureScreen();
  void Present();
  // Waits up to timeout_ms (INFINITE: no limit) for input or a break, then takes what came.
  void Pump(DWORD timeout_ms);
  void TakeRecord(const INPUT_RECORD& record);
  // The window's size now; the buffer is made the window's size, so that it has no scroll.
  platform::ScreenSize FollowWindow();

  HANDLE input_handle_, output_handle_;
  HANDLE screen_ = INVALID_HANDLE_VALUE;  // the program's screen buffer, from the first frame
  DWORD saved_input_mode_ = 0;
  bool mouse_wanted_;
  platform::TextPage page_;
  bool finished_ = false;
  bool idle_waiting_ = false;
  ULONGLONG last_poll_ms_ = 0;  // when Pump last asked the console for its input

  ConsoleInput input_;
  std::string name_;      // as the program was started, for its message
  std::string teletype_;  // the teletype text (UTF-8), while no frame has been shown
  ConsolePrinter printer_;
};

}  // namespace windows
