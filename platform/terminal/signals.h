// The terminal machine's signals. Resizes, stop and continue, Ctrl-C sent by kill, a child
// that ended, and the requests to end (SIGTERM, SIGHUP, SIGQUIT) are only noted by their
// handlers and written to a wake pipe, which every wait of the machine watches: the machine then
// acts on them at a safe point, where the full screen can put the terminal back with the codes
// terminfo names for it. A second request to end before the first was acted on, and the fatal
// signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), restore the terminal inside the handler,
// with async-signal-safe calls only: the saved termios written back and a precomputed string
// that leaves the alternate screen and shows the cursor; then the signal takes its default
// action.
//
// Convention: a signal handler can reach only process-wide state, so this file keeps the one
// record of the program that is not handed down by reference. Only one machine installs it.
#pragma once

#include <termios.h>

#include <string_view>

namespace terminal {

// Installs the handlers, ignores SIGPIPE and SIGXFSZ (a write then fails instead of killing
// the program) and returns the read end of the wake pipe (non-blocking), or -1.
int InstallSignalHandlers();
// Puts back the dispositions found before InstallSignalHandlers and closes the pipe.
void UninstallSignalHandlers();

// From now until DisarmCrashRestore, a fatal signal writes these back to the terminal first.
void ArmCrashRestore(int tty_fd, const termios& saved, std::string_view leave_sequence);
void DisarmCrashRestore();

// The next signal noted by a handler, or 0 when none is waiting. Reading it counts it as
// being acted on.
int TakeNotedSignal();

// Ends the process by the signal's default action (after the terminal was put back).
[[noreturn]] void DieBySignal(int signal_number);

// Stops the process and the rest of its process group by the default action of a stop signal:
// SIGTSTP as Ctrl-Z would, or SIGTTOU as the terminal would for output from the background,
// which a member that ignores it (timeout(1)) lets pass. Returns once the program is
// continued: true then. The kernel does not take that action in an orphaned process group
// (one that no shell could continue): there it returns false at once and the program goes on.
bool StopAsJob(int stop_signal);

}  // namespace terminal
