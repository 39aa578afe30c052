// The console's control events and the program's crashes: Ctrl-C (while the console still
// processes it, before the first frame) and Ctrl-Break are noted as the break request and wake
// the machine's wait; closing the window, logging off, shutting down and a crash give the
// console back first, with what ArmConsoleRestore last said.
#pragma once

#include <windows.h>

namespace windows {

void InstallConsoleHandlers();
void UninstallConsoleHandlers();

// Signalled when a break request came; the machine waits on it beside the console's input.
HANDLE BreakEvent();
// Whether a break request came since the last call.
bool TakeNotedBreak();

// From now on, a close or a crash sets the input mode back and makes the reader's screen
// buffer the active one again.
void ArmConsoleRestore(HANDLE input, DWORD input_mode, HANDLE reader_screen);
// Gives the console back now, if it was armed, once.
void RestoreConsole();

}  // namespace windows
