// The web machine's page, keys, waits and outputs. Every wait returns to the browser through
// nolvex_page_wait; nothing here spins.
#include "platform/web/web_machine.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/code_page_437.h"
#include "platform/named_keys.h"
#include "platform/utf8.h"
#include "platform/web/page_bridge.h"
#include "platform/web/printed_pages.h"

namespace web {
namespace {

constexpr std::string_view kPrinterName = "LPT1";
constexpr int kShiftBit = 1, kCtrlBit = 2, kAltBit = 4;

// The name a download gets: what follows the last folder separator of the name typed.
std::string DownloadName(const std::string& typed) {
  // "C:\DOCS\A.TXT" gives "A.TXT"; "A:" leaves nothing and gets the stand-by name.
  const std::size_t slash = typed.find_last_of("/\\:");
  std::string name = slash == std::string::npos ? typed : typed.substr(slash + 1);
  return name.empty() ? "document.txt" : name;
}

}  // namespace

WebMachine::WebMachine(int rows, int argc, char** argv)
    : page_(std::clamp(rows, platform::kMinimumRows, platform::kMaxPageRows),
            platform::TextPage::Room::kForLargest) {
  picks_.reserve(platform::kMaxPicksShown);
  // Skips the program's name; with argc 0 the range is empty instead of running backwards.
  SetCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
}

void WebMachine::Present() {
  // From the first frame on, TeletypeEcho adds nothing and Exit passes no text, so what was
  // gathered can go.
  shown_ = true;
  teletype_.clear();
  const auto* cells = reinterpret_cast<const uint8_t*>(page_.Cells());
  const platform::PageCursor cursor = CursorOnPage();
  static_assert(sizeof(platform::PickCell) == 2 * sizeof(int), "a pick is its column and row");
  nolvex_page_present(cells, page_.Rows(), cursor.column, cursor.row, cursor.visible ? 1 : 0,
                      Switches().blinking ? 1 : 0, reinterpret_cast<const int*>(picks_.data()),
                      static_cast<int>(picks_.size()));
}

// Keys --------------------------------------------------------------------------------------

void WebMachine::TakeKey(const char* key, const char* code, int modifiers) {
  const platform::NamedKeyBytes bytes = platform::BytesForNamedKey(
      key, code,
      {(modifiers & kShiftBit) != 0, (modifiers & kCtrlBit) != 0, (modifiers & kAltBit) != 0});
  // The flag is kept apart from the key bytes, so a break is noticed even when the buffer has no
  // room.
  if (bytes.is_break) break_requested_ = true;
  keys_.PushKey(bytes.bytes, static_cast<std::size_t>(bytes.count));  // a full buffer drops it
}

// Empties the page's queue without waiting. Keys do not set news_, since IdleWait looks for their
// bytes itself.
void WebMachine::Pump() {
  char key[64], code[64];
  int numbers[4];
  while (true) {
    const int kind = nolvex_page_next_input(key, sizeof key, code, sizeof code, numbers);
    if (kind == kPageInputNone) return;
    if (kind == kPageInputKey) {
      TakeKey(key, code, numbers[0]);
    } else if (kind == kPageInputPointer) {
      platform::PointerEvent event;
      event.action = static_cast<platform::PointerAction>(numbers[0]);
      event.button = static_cast<uint8_t>(numbers[1]);
      event.column = numbers[2];
      event.row = numbers[3];
      if (keys_.PushPointer(event)) news_ = true;
    } else if (kind == kPageInputSize) {
      // Only noted here: the page's cells keep their number until TakeNewSize, so asking for a key
      // never resizes them under the caller. Of several sizes before then, the last one counts.
      new_size_ = platform::ScreenSize{numbers[0], platform::kPageColumns};
      news_ = true;
    }
  }
}

bool WebMachine::KeyAvailable() {
  Pump();
  return keys_.HasKeyByte();
}

uint8_t WebMachine::ReadKeyByte() {
  Pump();
  // The frame is drawn only when the program has to wait; bytes already queued are read without
  // drawing.
  if (!keys_.HasKeyByte()) Present();
  // Only a key byte ends this wait. A break, pointer event or size that comes meanwhile stays
  // noted for its own Take method.
  while (!keys_.HasKeyByte()) {
    nolvex_page_wait(-1);
    Pump();
  }
  return keys_.PopKeyByte();
}

void WebMachine::IdleWait() {
  Present();
  Pump();
  // news_ may have been set by an earlier Pump, such as KeyAvailable's, and then this returns at
  // once.
  while (!keys_.HasKeyByte() && !break_requested_ && !news_) {
    nolvex_page_wait(-1);
    Pump();
  }
  // The break flag is left alone: until TakeBreak clears it, each further IdleWait returns without
  // waiting.
  news_ = false;
}

bool WebMachine::TakeBreak() {
  // Finds a break still in the page's queue. Several breaks before one call are reported as one.
  Pump();
  const bool requested = break_requested_;
  break_requested_ = false;
  return requested;
}

std::optional<platform::PointerEvent> WebMachine::TakePointerEvent() {
  return keys_.TakePointerEvent();
}

std::optional<platform::ScreenSize> WebMachine::TakeNewSize() {
  const std::optional<platform::ScreenSize> size = new_size_;
  new_size_.reset();
  // The page follows only here, when the program is ready for it. The size returned is the
  // window's; the page may have fewer rows, as Follow caps them, or be unchanged if the size is
  // too small.
  if (size) page_.Follow(*size);
  return size;
}

// Time, sound, teletype --------------------------------------------------------------------

void WebMachine::Delay(unsigned milliseconds) {
  // Puts what the program has drawn so far on the screen for the length of the pause.
  Present();
  // Input that comes meanwhile stays queued in the page for the program to take later.
  emscripten_sleep(milliseconds);
}

void WebMachine::Beep() { nolvex_page_beep(); }

void WebMachine::TeletypeEcho(uint8_t byte) {
  if (shown_) return;  // the frame shows it
  // A line feed alone makes the new line, so CR LF gives one; the bell has no text.
  if (byte == 7 || byte == 13) return;
  if (byte == 10) {
    teletype_ += '\n';
  } else {
    platform::AppendUtf8(teletype_, byte == 0 ? U' ' : platform::kCodePage437[byte]);
  }
}

// Printer and files -------------------------------------------------------------------------

uint8_t WebMachine::PrinterStatus() { return platform::kPrinterReady; }

bool WebMachine::FileExists(std::string_view name) { return name == kPrinterName; }

bool WebMachine::OpenOutput(std::string_view name) {
  // An output still open is delivered before its name and bytes are replaced.
  CloseOutput();
  output_name_ = std::string(name);
  output_.clear();
  return true;
}

platform::OutputResult WebMachine::WriteOutput(const uint8_t* bytes, std::size_t count) {
  if (!output_name_) return platform::OutputResult::kFailed;
  // Bytes only gather here; the browser gets them in one piece from CloseOutput.
  output_.insert(output_.end(), bytes, bytes + count);
  return platform::OutputResult::kWritten;
}

void WebMachine::CloseOutput() {
  // The name marks an open output. Resetting it below makes a second close do nothing, so no
  // output is delivered twice.
  if (!output_name_) return;
  if (*output_name_ == kPrinterName) {
    // The JSON is a temporary, so its pointer is good only until the call returns.
    nolvex_page_print(PrintedPagesJson(ReadPrinterStream(output_.data(), output_.size())).c_str());
  } else {
    nolvex_page_download(DownloadName(*output_name_).c_str(), output_.data(),
                         static_cast<int>(output_.size()));
  }
  output_name_.reset();
  output_.clear();
}

void WebMachine::ShowPicks(const platform::PickCell* picks, std::size_t count) {
  // Kept until the next call and sent with each frame; picks past the limit are left out.
  picks_.assign(picks, picks + std::min(count, platform::kMaxPicksShown));
}

// The last frame, the page told of the end (with the teletype text when no frame was ever
// shown), and the program never resumed: the page drops it, and a new one opens the document
// again.
void WebMachine::Exit(int code) {
  // Without this test Present would set shown_ and clear the teletype text just before the next
  // line passes it on.
  if (shown_) Present();
  nolvex_page_closed(code, shown_ ? "" : teletype_.c_str());
  nolvex_page_end();
  // Exit has no way back to its caller: were nolvex_page_end to return, the behaviour would be
  // undefined.
  __builtin_unreachable();
}

}  // namespace web
