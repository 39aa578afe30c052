/*
 * Control events run on a thread of their own, so what they share with the rest of the program is
 * a break flag, a wake-up event and a saved console state behind an atomic guard. A break sets the
 * first two; a closing window or a crash uses the third. The event exists only between install and
 * uninstall.
 */
#include "platform/windows/console_signals.h"

#include <atomic>

namespace windows {
namespace {

std::atomic<bool> break_noted{false};
HANDLE break_event = nullptr;

struct Restore {
  HANDLE input = nullptr;
  DWORD input_mode = 0;
  HANDLE reader_screen = nullptr;
};
Restore restore;
std::atomic<bool> restore_armed{false};

void RestoreNow() {  // also from the handler's own thread
  // The exchange lets one caller through per arming; a close, a crash or RestoreConsole coming
  // later finds false and changes nothing.
  if (!restore_armed.exchange(false)) return;
  SetConsoleMode(restore.input, restore.input_mode);
  SetConsoleActiveScreenBuffer(restore.reader_screen);
}

BOOL WINAPI OnControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      // Noted before the event is set, so a wait that the event wakes finds the break already
      // there.
      break_noted = true;
      SetEvent(break_event);
      return TRUE;
    default:  // the window closes, the reader logs off, the system shuts down
      RestoreNow();
      // FALSE passes the event on to the next handler, by default the one that ends the process,
      // so the console must be restored before returning.
      return FALSE;
  }
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  RestoreNow();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void InstallConsoleHandlers() {
  break_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
  SetUnhandledExceptionFilter(OnCrash);
}

void UninstallConsoleHandlers() {
  SetConsoleCtrlHandler(OnControlEvent, FALSE);
  SetUnhandledExceptionFilter(nullptr);
  CloseHandle(break_event);
  break_event = nullptr;
}

HANDLE BreakEvent() { return break_event; }

bool TakeNotedBreak() { return break_noted.exchange(false); }

void ArmConsoleRestore(HANDLE input, DWORD input_mode, HANDLE reader_screen) {
  // Filled before the flag is raised; the other way round, a handler could restore from values not
  // yet stored.
  restore = {input, input_mode, reader_screen};
  restore_armed = true;
}

void RestoreConsole() { RestoreNow(); }

}  // namespace windows
