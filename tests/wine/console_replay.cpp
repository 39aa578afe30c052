// The Windows viewer with recorded console input events put into the console's input buffer
// before it starts, as if the reader had made them: for the mouse events that wine's console
// never sends. Each parameter is one event:
//   mouse:COLUMN:ROW:BUTTONS:FLAGS    (a MOUSE_EVENT_RECORD; the cell counted from 0)
//   key:VIRTUAL_KEY:CHARACTER:STATE   (a key pressed and released)
// Numbers are decimal or 0x hexadecimal.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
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

bool AddRecords(const std::string& event, std::vector<INPUT_RECORD>& records) {
  INPUT_RECORD record{};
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

}  // namespace

int main() {
  const std::vector<std::string> args = windows::CommandLineArgs();
  std::vector<INPUT_RECORD> records;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (!AddRecords(args[i], records)) {
      std::fprintf(stderr, "not an event: %s\n", args[i].c_str());
      return 2;
    }
  }
  const HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD written = 0;
  if (!records.empty() &&
      (!WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written) ||
       written != records.size())) {
    std::fprintf(stderr, "the console took %lu of %zu events\n", written, records.size());
    return 2;
  }
  CloseHandle(input);
  const viewer::DocumentImage image = app::EmbeddedImage();
  return windows::RunInConsole(
      {args.empty() ? std::string("nolvex") : args[0]},
      [image](platform::Machine& machine) { app::ProgramEntry(machine, image); });
}
