// The console machine's frames, input, waits and output. Every wait blocks on the console's
// input handle and the break event: no loop spins while the reader reads.
#include "platform/windows/console_machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/code_page_437.h"
#include "platform/utf8.h"
#include "platform/windows/console_cells.h"
#include "platform/windows/console_signals.h"
#include "platform/windows/wide_text.h"

namespace windows {
namespace {

// A key held down repeats at most this often in one event: more would only overflow the
// keyboard buffer.
constexpr WORD kMostRepeats = 64;
// The PC's cursor is drawn in the lines start..end of a cell 8 lines high; the console's as a
// percentage of the cell.
constexpr int kCursorCellLines = 8;
constexpr ULONGLONG kPollSpacingMs = 10;

// NOLVEX_MOUSE=0 leaves the mouse to the console, for its quick-edit selection.
bool MouseEventsWanted() {
  const char* setting = std::getenv("NOLVEX_MOUSE");
  return setting == nullptr || std::strcmp(setting, "0") != 0;
}

platform::ScreenSize WindowOf(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  return {info.srWindow.Bottom - info.srWindow.Top + 1,
          info.srWindow.Right - info.srWindow.Left + 1};
}

void WriteToConsole(HANDLE console, const std::u16string& text) {
  DWORD written = 0;
  WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

ConsoleMachine::ConsoleMachine(HANDLE input, HANDLE output, platform::ScreenSize window,
                               std::vector<std::string> params, const std::string& name)
    : input_handle_(input),
      output_handle_(output),
      mouse_wanted_(MouseEventsWanted()),
      page_(std::clamp(window.rows, platform::kMinimumRows, platform::kMaxPageRows),
            platform::TextPage::Room::kForLargest),
      input_(window),
      name_(name),
      printer_(Utf16FromUtf8(name)) {
  SetCommandLine(std::move(params));
}

ConsoleMachine::~ConsoleMachine() { Finish(); }

void ConsoleMachine::Finish() {
  if (finished_) return;
  finished_ = true;
  printer_.Close();
  if (screen_ != INVALID_HANDLE_VALUE) {
    RestoreConsole();
    CloseHandle(screen_);
    screen_ = INVALID_HANDLE_VALUE;
  } else if (!teletype_.empty()) {
    WriteToConsole(output_handle_, Utf16FromUtf8(teletype_));
  }
}

void ConsoleMachine::EnsureScreen() {
  if (screen_ != INVALID_HANDLE_VALUE) return;
  screen_ =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (screen_ == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "%s cannot draw on this console\n", name_.c_str());
    throw platform::ProgramExit{1};
  }
  GetConsoleMode(input_handle_, &saved_input_mode_);
  ArmConsoleRestore(input_handle_, saved_input_mode_, output_handle_);
  DWORD mode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;
  if (mouse_wanted_) {
    mode |= ENABLE_MOUSE_INPUT;
  } else {
    mode |= saved_input_mode_ & ENABLE_QUICK_EDIT_MODE;
  }
  SetConsoleMode(input_handle_, mode);
  SetConsoleActiveScreenBuffer(screen_);
  teletype_.clear();
  // The window may have changed its size since the start; a window too small for the page, or
  // taller than the page was made for, is a new size for the program.
  const platform::ScreenSize window = FollowWindow();
  if (!platform::HoldsPage(window) || platform::TextPage::RowsFor(window) != page_.Rows())
    input_.TakeWindowSize(window, true);
}

platform::ScreenSize ConsoleMachine::FollowWindow() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(screen_, &info)) return input_.Window();
  const platform::ScreenSize window = WindowOf(info);
  if (info.dwSize.X != window.columns || info.dwSize.Y != window.rows || info.srWindow.Left != 0 ||
      info.srWindow.Top != 0) {
    const SMALL_RECT at_top{0, 0, static_cast<SHORT>(window.columns - 1),
                            static_cast<SHORT>(window.rows - 1)};
    SetConsoleWindowInfo(screen_, TRUE, &at_top);
    SetConsoleScreenBufferSize(
        screen_, {static_cast<SHORT>(window.columns), static_cast<SHORT>(window.rows)});
  }
  return window;
}

void ConsoleMachine::Present() {
  if (screen_ == INVALID_HANDLE_VALUE || finished_) return;
  const platform::ScreenSize window = FollowWindow();
  input_.TakeWindowSize(window);
  const std::vector<ConsoleCell> cells =
      WindowCells(page_.Cells(), page_.Rows(), Switches().blinking, window);
  if (cells.empty()) return;
  std::vector<CHAR_INFO> shown(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    shown[i].Char.UnicodeChar = static_cast<WCHAR>(cells[i].glyph);
    shown[i].Attributes = cells[i].attributes;
  }
  SMALL_RECT area{0, 0, static_cast<SHORT>(window.columns - 1),
                  static_cast<SHORT>(window.rows - 1)};
  WriteConsoleOutputW(screen_, shown.data(),
                      {static_cast<SHORT>(window.columns), static_cast<SHORT>(window.rows)}, {0, 0},
                      &area);
  const platform::PageCursor cursor = CursorOnPage();
  const platform::DisplaySwitches& switches = Switches();
  const int lines =
      std::clamp(switches.cursor_end - switches.cursor_start + 1, 1, kCursorCellLines);
  const CONSOLE_CURSOR_INFO shape{
      static_cast<DWORD>(lines * 100 / kCursorCellLines),
      cursor.visible && platform::HoldsPage(window) && cursor.row <= window.rows};
  SetConsoleCursorInfo(screen_, &shape);
  SetConsoleCursorPosition(screen_, {static_cast<SHORT>(cursor.column - 1),
                                     static_cast<SHORT>(std::min(cursor.row, window.rows) - 1)});
}

// Input ---------------------------------------------------------------------------------------

void ConsoleMachine::TakeRecord(const INPUT_RECORD& record) {
  switch (record.EventType) {
    case KEY_EVENT: {
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      const ConsoleKeyEvent event{key.bKeyDown != 0, key.wVirtualKeyCode,
                                  static_cast<char16_t>(key.uChar.UnicodeChar),
                                  key.dwControlKeyState};
      const WORD repeats = std::clamp<WORD>(key.wRepeatCount, 1, kMostRepeats);
      for (WORD i = 0; i < (event.key_down ? repeats : 1); ++i) input_.TakeKey(event);
      return;
    }
    case MOUSE_EVENT: {
      const MOUSE_EVENT_RECORD& mouse = record.Event.MouseEvent;
      input_.TakeMouse({mouse.dwMousePosition.X, mouse.dwMousePosition.Y, mouse.dwButtonState,
                        mouse.dwEventFlags});
      return;
    }
    case WINDOW_BUFFER_SIZE_EVENT: {
      const platform::ScreenSize before = input_.Window();
      const platform::ScreenSize window = FollowWindow();
      input_.TakeWindowSize(window);
      // Shown at once in the new size; during an idle wait the program's next frame shows it,
      // in the layout it makes for it.
      if (window != before && !idle_waiting_) Present();
      return;
    }
    default:  // focus and menu events mean nothing to the program
      return;
  }
}

void ConsoleMachine::Pump(DWORD timeout_ms) {
  if (screen_ == INVALID_HANDLE_VALUE) return;
  if (TakeNotedBreak()) input_.TakeBreakRequest();
  // Each question to the console is a call to its host: the print job's test for a key after
  // every few bytes asks it at most once in kPollSpacingMs, which no reader can tell apart.
  const ULONGLONG now = GetTickCount64();
  if (timeout_ms == 0 && now - last_poll_ms_ < kPollSpacingMs) return;
  last_poll_ms_ = now;
  const HANDLE watched[2] = {input_handle_, BreakEvent()};
  WaitForMultipleObjects(2, watched, FALSE, timeout_ms);
  if (TakeNotedBreak()) input_.TakeBreakRequest();
  DWORD pending = 0;
  while (GetNumberOfConsoleInputEvents(input_handle_, &pending) && pending > 0) {
    INPUT_RECORD records[64];
    DWORD read = 0;
    if (!ReadConsoleInputW(input_handle_, records, 64, &read) || read == 0) break;
    for (DWORD i = 0; i < read; ++i) TakeRecord(records[i]);
  }
}

bool ConsoleMachine::KeyAvailable() {
  Pump(0);
  return input_.HasKeyByte();
}

uint8_t ConsoleMachine::ReadKeyByte() {
  EnsureScreen();
  if (!input_.HasKeyByte()) Present();
  while (!input_.HasKeyByte()) Pump(INFINITE);
  return input_.PopKeyByte();
}

void ConsoleMachine::IdleWait() {
  EnsureScreen();
  Present();
  idle_waiting_ = true;
  while (!input_.HasKeyByte() && !input_.BreakRequested() && !input_.TakeNews()) Pump(INFINITE);
  idle_waiting_ = false;
}

bool ConsoleMachine::TakeBreak() {
  Pump(0);
  if (TakeNotedBreak()) input_.TakeBreakRequest();  // before the first frame, too
  return input_.TakeBreak();
}

std::optional<platform::PointerEvent> ConsoleMachine::TakePointerEvent() {
  return input_.TakePointerEvent();
}

std::optional<platform::ScreenSize> ConsoleMachine::TakeNewSize() {
  // A console may change the window without a size event: it is asked at every turn.
  if (screen_ != INVALID_HANDLE_VALUE) input_.TakeWindowSize(FollowWindow());
  const std::optional<platform::ScreenSize> size = input_.TakeNewSize();
  if (size) page_.Follow(*size);
  return size;
}

// Time, sound, teletype -------------------------------------------------------------------------

void ConsoleMachine::Delay(unsigned milliseconds) {
  EnsureScreen();
  Present();
  Sleep(milliseconds);  // keys wait in the console's input, a Ctrl-Break in the break event
}

void ConsoleMachine::Beep() {
  if (screen_ != INVALID_HANDLE_VALUE) {
    WriteToConsole(screen_, u"\a");
  } else {
    teletype_ += '\a';
  }
}

void ConsoleMachine::TeletypeEcho(uint8_t byte) {
  if (screen_ != INVALID_HANDLE_VALUE) return;  // the frame shows it
  switch (byte) {
    case 7:
      return;  // Beep rings the bell
    case 13:
      return;  // CR LF is one line end
    case 10:
      teletype_ += '\n';
      return;
    default:
      platform::AppendUtf8(teletype_, byte == 0 ? U' ' : platform::kCodePage437[byte]);
  }
}

// Printer and files ------------------------------------------------------------------------------

uint8_t ConsoleMachine::PrinterStatus() { return ConsolePrinter::Status(); }

bool ConsoleMachine::FileExists(std::string_view name) { return ConsolePrinter::Exists(name); }

bool ConsoleMachine::OpenOutput(std::string_view name) { return printer_.Open(name); }

// Written in pieces, with the keyboard looked at between them: an Esc or a Ctrl-C gives the
// rest up, for a printer that takes its bytes slowly.
platform::OutputResult ConsoleMachine::WriteOutput(const uint8_t* bytes, std::size_t count) {
  constexpr std::size_t kPiece = 4096;
  while (count > 0) {
    const std::size_t piece = std::min(count, kPiece);
    if (!printer_.Write(bytes, piece)) return platform::OutputResult::kFailed;
    bytes += piece;
    count -= piece;
    if (count == 0) break;
    Pump(0);
    if (input_.BreakRequested() || input_.EscQueued()) return platform::OutputResult::kGivenUp;
  }
  return platform::OutputResult::kWritten;
}

void ConsoleMachine::CloseOutput() { printer_.Close(); }

void ConsoleMachine::Exit(int code) {
  Present();
  throw platform::ProgramExit{code};
}

}  // namespace windows
