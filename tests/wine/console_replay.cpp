// The Windows viewer with recorded console input events put into the console's input buffer,
// as if the reader had made them: for the mouse and size events that wine's console never
// sends. Each parameter is one event:
//   mouse:COLUMN:ROW:BUTTONS:FLAGS    (a MOUSE_EVENT_RECORD; the cell counted from 0)
//   key:VIRTUAL_KEY:CHARACTER:STATE   (a key pressed and released)
//   size:COLUMNS:ROWS                 (the window made that size, and the console's size event)
//   then                              (nothing: the events after it come later)
// Numbers are decimal or 0x hexadecimal. The events before the first size or then are there
// when the viewer starts; a size or a then, and the events after it, come once the viewer has
// read every event before it (so at least one event must come before it).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/embedded_image.h"
#include "app/program_entry.h"
#include "platform/windows/run_in_console.h"

namespace {

std::vector<unsigned long> Numbers(const std::string& text) {
  std::vector<unsigned long> numbers;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find(':', at), text.size());
    numbers.push_back(std::strtoul(text.substr(at, end - at).c_str(), nullptr, 0));
    at = end + 1;
  }
  return numbers;
}

// A batch of events, put into the input once the batch before it was read: its size first,
// when it has one.
struct Batch {
  std::optional<COORD> size;
  std::vector<INPUT_RECORD> records;
};

bool AddRecords(const std::string& event, std::vector<Batch>& batches) {
  INPUT_RECORD record{};
  if (event == "then") {
    batches.push_back({});
    return true;
  }
  if (event.rfind("size:", 0) == 0) {
    const std::vector<unsigned long> n = Numbers(event.substr(5));
    if (n.size() != 2) return false;
    const COORD size{static_cast<SHORT>(n[0]), static_cast<SHORT>(n[1])};
    record.EventType = WINDOW_BUFFER_SIZE_EVENT;
    record.Event.WindowBufferSizeEvent.dwSize = size;
    batches.push_back({size, {record}});
    return true;
  }
  std::vector<INPUT_RECORD>& records = batches.back().records;
  if (event.rfind("mouse:", 0) == 0) {
    const std::vector<unsigned long> n = Numbers(event.substr(6));
    if (n.size() != 4) return false;
    record.EventType = MOUSE_EVENT;
    record.Event.MouseEvent = {{static_cast<SHORT>(n[0]), static_cast<SHORT>(n[1])},
                               static_cast<DWORD>(n[2]),
                               0,
                               static_cast<DWORD>(n[3])};
    records.push_back(record);
    return true;
  }
  if (event.rfind("key:", 0) == 0) {
    const std::vector<unsigned long> n = Numbers(event.substr(4));
    if (n.size() != 3) return false;
    record.EventType = KEY_EVENT;
    KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    key.bKeyDown = TRUE;
    key.wRepeatCount = 1;
    key.wVirtualKeyCode = static_cast<WORD>(n[0]);
    key.uChar.UnicodeChar = static_cast<WCHAR>(n[1]);
    key.dwControlKeyState = static_cast<DWORD>(n[2]);
    records.push_back(record);
    key.bKeyDown = FALSE;
    records.push_back(record);
    return true;
  }
  return false;
}

HANDLE OpenConsole(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

bool Put(HANDLE input, const std::vector<INPUT_RECORD>& records) {
  DWORD written = 0;
  return records.empty() ||
         (WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written) &&
          written == records.size());
}

// The window of the active screen buffer (the viewer's) made the size, and its buffer with it.
void ResizeWindow(COORD size) {
  const HANDLE screen = OpenConsole(L"CONOUT$");
  const SMALL_RECT window{0, 0, static_cast<SHORT>(size.X - 1), static_cast<SHORT>(size.Y - 1)};
  CONSOLE_SCREEN_BUFFER_INFO info;
  GetConsoleScreenBufferInfo(screen, &info);
  if (size.Y < info.dwSize.Y || size.X < info.dwSize.X) {  // a window never exceeds its buffer
    SetConsoleWindowInfo(screen, TRUE, &window);
    SetConsoleScreenBufferSize(screen, size);
  } else {
    SetConsoleScreenBufferSize(screen, size);
    SetConsoleWindowInfo(screen, TRUE, &window);
  }
  CloseHandle(screen);
}

void PlayLaterBatches(HANDLE input, std::vector<Batch> batches) {
  for (std::size_t i = 1; i < batches.size(); ++i) {
    DWORD pending = 1;
    while (GetNumberOfConsoleInputEvents(input, &pending) && pending > 0) Sleep(20);
    Sleep(200);  // the viewer is done with what it read
    if (batches[i].size) ResizeWindow(*batches[i].size);
    Put(input, batches[i].records);
  }
}

}  // namespace

int main() {
  const std::vector<std::string> args = windows::CommandLineArgs();
  std::vector<Batch> batches(1);
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (!AddRecords(args[i], batches)) {
      std::fprintf(stderr, "not an event: %s\n", args[i].c_str());
      return 2;
    }
  }
  const HANDLE input = OpenConsole(L"CONIN$");
  if (!Put(input, batches[0].records)) {
    std::fprintf(stderr, "the console did not take the events\n");
    return 2;
  }
  std::thread(PlayLaterBatches, input, batches).detach();
  const viewer::DocumentImage image = app::EmbeddedImage();
  return windows::RunInConsole(
      {args.empty() ? std::string("nolvex") : args[0]},
      [image](platform::Machine& machine) { app::ProgramEntry(machine, image); });
}
