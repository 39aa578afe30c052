// The test machine: the program's machine in memory. An emulated text page, a configurable
// video BIOS, scripted keys, a fake clock, a captured printer and files in memory.
// Running out of scripted keys ends a run (ScriptEnd), so a test scripts the keys, runs the
// program and then reads the screen. Pointer events and resizes take their place in the same
// script: each arrives when the program has read every key byte scripted before it.
// Columns and rows from 1.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/text_page.h"

namespace testing_support {

struct ScriptEnd {};

using platform::VideoBios;

// An event the tests may need to see in order: bells, delays (with the bottom row shown
// while the delay ran), output opened and closed.
struct Event {
  std::string kind;    // "beep", "delay", "open", "close"
  unsigned value = 0;  // delay milliseconds
  std::string text;    // bottom row during a delay; name for open
};

class TestMachine : public platform::Machine {
 public:
  explicit TestMachine(int rows = 25, VideoBios bios = VideoBios::VgaColour());

  // Script.
  void Type(std::string_view characters);  // plain key bytes
  void Extended(uint8_t scan_code);        // 0 and the scan code
  void Break();                            // Ctrl-Break before the next queued key
  void SetParams(std::vector<std::string> params) { SetCommandLine(std::move(params)); }
  // Keys that arrive only once the given number of bytes has been written to the output.
  void TypeAfterOutput(std::size_t output_bytes, std::string_view characters);
  // Keys that arrive only once the teletype text holds the given text, at an idle wait, when
  // the reader sees it: typed after a prompt.
  void TypeAfterTeletype(std::string_view shown, std::string_view characters);
  void Pointer(platform::PointerEvent event);
  void Click(int column, int row);  // the left button pressed and released there
  void Wheel(platform::PointerAction turn, int column = 40, int row = 12);
  void Resize(int rows, int columns = platform::kPageColumns);  // the terminal's new size

  // Screen.
  const platform::Cell& CellAt(int column, int row) const;
  std::string RowText(int row) const;  // the 80 characters of a row, as bytes
  std::string Text(int column, int row, int length) const;
  uint8_t AttrAt(int column, int row) const { return CellAt(column, row).attribute; }
  void Fill(uint8_t character, uint8_t attribute);

  // Printer and files.
  uint8_t printer_status = 0x90;
  std::string printer_output;
  std::map<std::string, std::string> files;
  std::vector<std::string> uncreatable;         // names OpenOutput refuses
  std::optional<std::size_t> file_write_limit;  // writes beyond this many bytes fail
  // The output stops taking bytes once this many were written in all, and the write that
  // reached it is given up, as for an Esc pressed while the output was stuck; the bytes of
  // later writes are taken again, as a device's would be once it freed up.
  std::optional<std::size_t> output_gives_up_at;
  bool output_open = false;

  // What the program did.
  std::vector<Event> events;
  std::string teletype;
  unsigned long clock_ms = 0;
  int idle_waits = 0;
  // The display's switches as the console set them (the machine shows them too).
  std::optional<bool> blinking;  // last blink switch (BIOS or CGA port)
  uint8_t cursor_start = 6, cursor_end = 7;
  int cursor_column = 1, cursor_row = 1;
  std::vector<std::pair<uint16_t, uint8_t>> port_writes;
  bool CursorVisible() const { return cursor_start < 0x20; }

  // platform::Machine
  int Rows() const override { return page_.Rows(); }
  platform::Cell* Page() override { return page_.Cells(); }
  void SetCursorShape(uint8_t start_line, uint8_t end_line) override;
  void SetCursorPosition(int column, int row) override;
  void SetBlinkBios(bool blinking_on) override;
  void WritePort(uint16_t port, uint8_t value) override;
  bool KeyAvailable() override;
  uint8_t ReadKeyByte() override;
  void IdleWait() override;
  bool TakeBreak() override;
  std::optional<platform::PointerEvent> TakePointerEvent() override;
  std::optional<platform::ScreenSize> TakeNewSize() override;
  void Delay(unsigned milliseconds) override;
  void Beep() override;
  void TeletypeEcho(uint8_t byte) override { teletype.push_back(static_cast<char>(byte)); }
  // A display of lines only: the program runs its line mode, and teletype holds all it wrote.
  bool lines_only = false;
  bool typing_lines = false;  // TypeLines is on
  bool LinesOnly() const override { return lines_only; }
  void TypeLines(bool on) override { typing_lines = on; }
  // The picks as the key loop last handed them over.
  std::vector<platform::PickCell> picks_shown;
  bool MarksPicks() const override { return true; }
  void ShowPicks(const platform::PickCell* picks, std::size_t count) override {
    picks_shown.assign(picks, picks + count);
  }
  uint8_t PrinterStatus() override { return printer_status; }
  bool FileExists(std::string_view name) override;
  bool OpenOutput(std::string_view name) override;
  platform::OutputResult WriteOutput(const uint8_t* bytes, std::size_t count) override;
  void CloseOutput() override;
  [[noreturn]] void Exit(int code) override;

 private:
  struct PendingKeys {
    std::size_t after_output_bytes;
    std::string bytes;
    std::string after_teletype;  // and once the teletype text holds this
  };
  void ReleasePendingKeys(bool idle_waiting = false);
  // Lets the breaks, pointer events and resizes at the head of the script arrive.
  void Arrive();
  std::size_t OutputWritten() const;
  // At each place a frame would be shown: every row that is not what it was at the last one
  // must be among the page's changes (a row they say moved holds what its old row held), as a
  // machine that shows only those rows would show the rest wrong. Aborts where one is not.
  void CheckPageChanges();

  platform::TextPage page_;
  std::vector<platform::Cell> frame_page_;  // the page at the last frame (CheckPageChanges)
  std::deque<int> keys_;  // bytes; kBreakItem, kPointerItem, kResizeItem mark the other items
  std::deque<platform::PointerEvent> scripted_pointers_;
  std::deque<platform::ScreenSize> scripted_sizes_;
  std::deque<platform::PointerEvent> arrived_pointers_;  // none of them behind a key byte
  std::optional<platform::ScreenSize> new_size_;
  bool news_ = false;  // a pointer event or a size arrived since the last IdleWait
  std::vector<PendingKeys> pending_;
  bool break_pending_ = false;
  std::string output_name_;
  std::string* output_ = nullptr;
};

}  // namespace testing_support
