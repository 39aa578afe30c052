/*
 * Sets up a run on the console and takes it down in reverse: the handlers go in before the machine
 * is made and come out after it is destroyed, and the input handle is closed last. A ProgramExit
 * thrown anywhere inside the program unwinds to here and becomes the return code. The standard
 * output and command line helpers need no machine and work without a run.
 */
#include "platform/windows/run_in_console.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/program_name.h"
#include "platform/windows/console_machine.h"
#include "platform/windows/console_signals.h"
#include "platform/windows/wide_text.h"

namespace windows {

bool OutputIsConsole() {
  DWORD mode = 0;
  // GetConsoleMode fails on a handle that is not a console's, so its success is the answer and the
  // mode is ignored.
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool WriteStandardOutput(std::string_view text) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (OutputIsConsole()) {
    const std::u16string wide = Utf16FromUtf8(text);
    DWORD written = 0;
    if (WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr))
      return true;
    errno = EIO;
    return false;
  }
  while (!text.empty()) {
    DWORD written = 0;
    // At most 1 MiB goes into one call, which also keeps the size within a DWORD; after a shorter
    // write the loop goes on from the first unwritten byte.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1 << 20));
    if (!WriteFile(output, text.data(), piece, &written, nullptr) || written == 0) {
      const DWORD error = GetLastError();
      // A full disk and a pipe whose reader has gone get their own errno values, so the caller can
      // tell them from other failures.
      errno = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? ENOSPC
              : error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA      ? EPIPE
                                                                          : EIO;
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

std::vector<std::string> CommandLineArgs() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 0; wide != nullptr && i < count; ++i)
    args.push_back(Utf8FromUtf16(reinterpret_cast<const char16_t*>(wide[i])));
  // The array and its strings are one block, freed together. After a failed parse the pointer is
  // null, which LocalFree accepts, and the result is empty.
  LocalFree(wide);
  return args;
}

int RunInConsole(const std::vector<std::string>& args,
                 const std::function<void(platform::Machine&)>& program) {
  const std::string name = platform::ProgramName(args.empty() ? nullptr : args[0].c_str());
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  // The keys come from the console even when the standard input is a pipe or a file.
  HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  // The second test also turns away a redirected standard output, which has no window to measure.
  if (input == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(output, &info)) {
    std::fprintf(stderr, "%s needs a console to read keys from\n", name.c_str());
    return 1;
  }
  // The window's edges are inclusive, hence the + 1: Top 0 and Bottom 24 make 25 rows.
  const platform::ScreenSize window{info.srWindow.Bottom - info.srWindow.Top + 1,
                                    info.srWindow.Right - info.srWindow.Left + 1};
  InstallConsoleHandlers();
  int code = 0;
  {
    // The parameters leave out the program's name; the min keeps the start of the range at the end
    // when args is empty.
    ConsoleMachine machine(input, output, window,
                           {args.begin() + std::min<std::size_t>(args.size(), 1), args.end()},
                           name);
    try {
      program(machine);
    } catch (const platform::ProgramExit& exit) {
      code = exit.code;
    }
    machine.Finish();
  }
  // The inner block has ended the machine by now, so nothing of it still waits on the break event
  // that is closed here.
  UninstallConsoleHandlers();
  CloseHandle(input);
  return code;
}

}  // namespace windows
