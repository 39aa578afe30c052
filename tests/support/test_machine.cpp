// The test machine's behaviour. Keys are served from the script; a read that would wait for
// a key that was never scripted ends the run with ScriptEnd.
#include "tests/support/test_machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <stdexcept>

namespace testing_support {
namespace {

// Negative, so that they can share the queue with key bytes, which are stored as 0 to 255; Arrive
// tells an item from a key by its sign alone.
constexpr int kBreakItem = -1;
constexpr int kPointerItem = -2;
constexpr int kResizeItem = -3;

}  // namespace

TestMachine::TestMachine(int rows, VideoBios bios)
    : Machine(bios), page_(rows, platform::TextPage::Room::kExact) {}

void TestMachine::Type(std::string_view characters) {
  // The cast keeps high bytes positive where char is signed: 0xFF would otherwise be queued as -1,
  // which is kBreakItem.
  for (char byte : characters) keys_.push_back(static_cast<uint8_t>(byte));
}

void TestMachine::Extended(uint8_t scan_code) {
  keys_.push_back(0);
  keys_.push_back(scan_code);
}

void TestMachine::Break() { keys_.push_back(kBreakItem); }

// The event waits in a queue of its own and only a marker goes among the keys. Both queues are
// first in, first out, so the nth marker belongs to the nth event.
void TestMachine::Pointer(platform::PointerEvent event) {
  scripted_pointers_.push_back(event);
  keys_.push_back(kPointerItem);
}

void TestMachine::Click(int column, int row) {
  Pointer({platform::PointerAction::kPress, 0, column, row});
  Pointer({platform::PointerAction::kRelease, 0, column, row});
}

void TestMachine::Wheel(platform::PointerAction turn, int column, int row) {
  Pointer({turn, 0, column, row});
}

void TestMachine::Resize(int rows, int columns) {
  scripted_sizes_.push_back({rows, columns});
  keys_.push_back(kResizeItem);
}

void TestMachine::TypeAfterOutput(std::size_t output_bytes, std::string_view characters) {
  pending_.push_back({output_bytes, std::string(characters), {}});
}

void TestMachine::TypeAfterTeletype(std::string_view shown, std::string_view characters) {
  pending_.push_back({0, std::string(characters), std::string(shown)});
}

const platform::Cell& TestMachine::CellAt(int column, int row) const {
  const std::span<const platform::Cell> cells = page_.AllCells();
  // With 80 columns, column 1 of row 2 is index 80. Row 0 at column 1 wraps to a huge index, so it
  // throws as well.
  const std::size_t index =
      static_cast<std::size_t>(row - 1) * platform::kPageColumns + (column - 1);
  if (index >= cells.size()) throw std::out_of_range("a cell off the page");
  return cells[index];
}

std::string TestMachine::RowText(int row) const { return Text(1, row, platform::kPageColumns); }

std::string TestMachine::Text(int column, int row, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i)
    text.push_back(static_cast<char>(CellAt(column + i, row).character));
  return text;
}

void TestMachine::Fill(uint8_t character, uint8_t attribute) {
  for (platform::Cell& cell : page_.AllCells()) cell = {character, attribute};
  // The cells were written directly; unless the page's changes hear of it, CheckPageChanges would
  // abort at the next frame.
  NotePageWritten(1, page_.Rows());
}

void TestMachine::CheckPageChanges() {
  const std::span<const platform::Cell> cells = page_.AllCells();
  // At the first frame, and after a change in the number of rows, there is nothing comparable, so
  // the page is only recorded.
  if (frame_page_.size() == cells.size()) {
    const int rows = page_.Rows();
    constexpr std::size_t kRowBytes = platform::kPageColumns * sizeof(platform::Cell);
    for (int row = 0; row < rows; ++row) {
      // Rows count from 0 here. After a scroll up by one line, row 0 comes from row 1, so its
      // bytes must equal row 1 of the last frame; a row that stayed comes from itself.
      const int from = Changes().CameFrom(row);
      if (from == platform::PageChanges::kWritten) continue;
      if (from < rows &&
          std::memcmp(cells.data() + static_cast<std::size_t>(row) * platform::kPageColumns,
                      frame_page_.data() + static_cast<std::size_t>(from) * platform::kPageColumns,
                      kRowBytes) == 0)
        continue;
      std::fprintf(stderr,
                   "test machine: page row %d changed, but the page's changes say it holds row %d "
                   "of the last frame\n",
                   row + 1, from + 1);
      std::abort();
    }
  }
  // Recorded and restarted together, since the changes are told relative to this copy.
  frame_page_.assign(cells.begin(), cells.end());
  Changes().Restart();
}

void TestMachine::SetCursorShape(uint8_t start_line, uint8_t end_line) {
  Machine::SetCursorShape(start_line, end_line);
  cursor_start = start_line;
  cursor_end = end_line;
}

void TestMachine::SetCursorPosition(int column, int row) {
  Machine::SetCursorPosition(column, row);
  cursor_column = column;
  cursor_row = row;
}

void TestMachine::SetBlinkBios(bool blinking_on) {
  Machine::SetBlinkBios(blinking_on);
  blinking = blinking_on;
}

void TestMachine::WritePort(uint16_t port, uint8_t value) {
  Machine::WritePort(port, value);
  port_writes.emplace_back(port, value);
  // Read after the base class has handled the port write, so that the switches include this value.
  if (port == platform::kCgaModePort) blinking = Switches().blinking;
}

std::size_t TestMachine::OutputWritten() const {
  std::size_t total = printer_output.size();
  for (const auto& [name, bytes] : files) total += bytes.size();
  return total;
}

// A wait for teletype text can end only in a call from IdleWait; a wait for output bytes can end
// at any Arrive. Released keys go behind those already queued, and entries released in one pass
// keep their scripted order.
void TestMachine::ReleasePendingKeys(bool idle_waiting) {
  const std::size_t written = OutputWritten();
  for (auto it = pending_.begin(); it != pending_.end();) {
    const bool shown = it->after_teletype.empty() ||
                       (idle_waiting && teletype.find(it->after_teletype) != std::string::npos);
    if (written >= it->after_output_bytes && shown) {
      Type(it->bytes);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
}

// Stops at the first key byte: with "a", a click and "b" scripted, the click arrives only once "a"
// has been read.
void TestMachine::Arrive() {
  ReleasePendingKeys();
  while (!keys_.empty() && keys_.front() < 0) {
    const int item = keys_.front();
    // A second break stays at the head and holds back all behind it until TakeBreak clears the
    // flag; one flag could not count two.
    if (item == kBreakItem && break_pending_)
      return;  // one break at a time, before the keys after it
    keys_.pop_front();
    if (item == kBreakItem) {
      break_pending_ = true;
    } else if (item == kPointerItem) {
      arrived_pointers_.push_back(scripted_pointers_.front());
      scripted_pointers_.pop_front();
      news_ = true;
    } else {
      // Of two resizes that arrive before TakeNewSize, the later one stands.
      new_size_ = scripted_sizes_.front();
      scripted_sizes_.pop_front();
      news_ = true;
    }
  }
}

bool TestMachine::KeyAvailable() {
  Arrive();
  return break_pending_ || !keys_.empty();
}

uint8_t TestMachine::ReadKeyByte() {
  CheckPageChanges();
  // A pending break alone makes KeyAvailable true with no byte to read, hence the second test.
  if (!KeyAvailable() || keys_.empty()) throw ScriptEnd{};
  arrived_pointers_.clear();  // they came before this byte
  const int byte = keys_.front();
  keys_.pop_front();
  return static_cast<uint8_t>(byte);
}

void TestMachine::IdleWait() {
  CheckPageChanges();
  ++idle_waits;
  // Must precede KeyAvailable, whose own release passes over keys waiting for teletype text.
  ReleasePendingKeys(true);
  const bool available = KeyAvailable();
  // A pointer event or a size that arrived in an earlier call, such as KeyAvailable, also ends
  // this wait, once.
  if (!available && !news_) throw ScriptEnd{};
  news_ = false;
}

bool TestMachine::TakeBreak() {
  Arrive();
  const bool taken = break_pending_;
  break_pending_ = false;
  return taken;
}

std::optional<platform::PointerEvent> TestMachine::TakePointerEvent() {
  Arrive();
  if (arrived_pointers_.empty()) return std::nullopt;
  const platform::PointerEvent event = arrived_pointers_.front();
  arrived_pointers_.pop_front();
  return event;
}

std::optional<platform::ScreenSize> TestMachine::TakeNewSize() {
  Arrive();
  const std::optional<platform::ScreenSize> size = new_size_;
  new_size_.reset();
  // The page changes size when the program takes the new size, not when it arrives; until then
  // Rows() gives the old count.
  if (size) page_.Follow(*size);
  return size;
}

void TestMachine::Delay(unsigned milliseconds) {
  CheckPageChanges();
  clock_ms += milliseconds;
  events.push_back({"delay", milliseconds, RowText(page_.Rows())});
}

void TestMachine::Beep() { events.push_back({"beep", 0, {}}); }

bool TestMachine::FileExists(std::string_view name) { return files.contains(std::string(name)); }

bool TestMachine::OpenOutput(std::string_view name) {
  const std::string key(name);
  for (const std::string& refused : uncreatable) {
    if (refused == key) return false;
  }
  events.push_back({"open", 0, key});
  output_name_ = key;
  // Opening a file empties it, while the printer's text goes on growing. The pointer stays valid
  // as other files are added, since map elements do not move.
  output_ = key == "LPT1" ? &printer_output : &(files[key] = std::string());
  output_open = true;
  return true;
}

platform::OutputResult TestMachine::WriteOutput(const uint8_t* bytes, std::size_t count) {
  using platform::OutputResult;
  if (output_ == nullptr) return OutputResult::kFailed;
  const bool to_file = output_ != &printer_output;
  for (std::size_t i = 0; i < count; ++i) {
    // Bytes before the limit are kept: with a limit of 3, a write of 5 stores 3 and fails.
    if (to_file && file_write_limit && output_->size() >= *file_write_limit)
      return OutputResult::kFailed;
    // Counts all outputs together, before each byte: at 10 with 8 written, a write of 5 stores 2
    // and is given up. A write that ends exactly at 10 succeeds, and the next one is given up.
    if (output_gives_up_at && OutputWritten() == *output_gives_up_at) {
      output_gives_up_at.reset();
      return OutputResult::kGivenUp;
    }
    output_->push_back(static_cast<char>(bytes[i]));
  }
  return OutputResult::kWritten;
}

void TestMachine::CloseOutput() {
  events.push_back({"close", 0, output_name_});
  output_ = nullptr;
  output_open = false;
}

void TestMachine::Exit(int code) {
  // The last page is checked too, before the exception unwinds the program in place of ending the
  // process.
  CheckPageChanges();
  throw platform::ProgramExit{code};
}

}  // namespace testing_support
