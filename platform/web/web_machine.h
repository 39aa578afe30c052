// The web machine: the PC the viewer runs on, made of a browser page. The text page lives in
// the program's memory and is handed to the page's script as a frame whenever the program is
// about to wait; the reader's keys, pointer and touch events and the window's new sizes are
// queued by the script and taken here. "LPT1" is the browser's print dialog, showing the
// printer's stream as sheets; any other name is a file that is offered as a download when it
// is closed. The browser shows no file of the reader's, so none exists.
//
// Waits return to the browser (page_bridge.h): the page goes on taking events and drawing
// while the program waits for a key, and the program resumes where it waited.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_buffer.h"
#include "platform/machine.h"
#include "platform/text_page.h"

namespace web {

class WebMachine final : public platform::Machine {
 public:
  WebMachine(int rows, int argc, char** argv);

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
  bool MarksPicks() const override { return true; }
  void ShowPicks(const platform::PickCell* picks, std::size_t count) override;

 private:
  void Present();
  // Takes every input the page has queued; waits up to timeout_ms (-1: no limit) when the
  // page has none and wait is set.
  void Pump();
  void TakeKey(const char* key, const char* code, int modifiers);

  platform::TextPage page_;
  bool shown_ = false;  // a frame has been shown

  platform::KeyBuffer keys_;
  bool break_requested_ = false;
  std::optional<platform::ScreenSize> new_size_;
  bool news_ = false;  // a pointer event or a size came since the last IdleWait

  std::string teletype_;  // the teletype text, while no frame has been shown

  std::vector<platform::PickCell> picks_;  // as the key loop last handed them over

  std::optional<std::string> output_name_;  // the open output: "LPT1" or a file's name
  std::vector<uint8_t> output_;
};

}  // namespace web
