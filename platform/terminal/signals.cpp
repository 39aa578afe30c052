// Signal handlers and the wake pipe of the terminal machine.
#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace terminal {
namespace {

constexpr int kNotedSignals[] = {SIGWINCH, SIGTERM, SIGHUP,  SIGQUIT,
                                 SIGINT,   SIGTSTP, SIGCONT, SIGCHLD};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

struct SignalRoute {
  int wake_read = -1;
  int wake_write = -1;
  volatile sig_atomic_t armed = 0;
  int tty_fd = -1;
  termios saved{};
  char leave[256] = {};
  std::size_t leave_length = 0;
  volatile sig_atomic_t unhandled_ends = 0;  // requests to end not yet acted on
  volatile sig_atomic_t continued = 0;       // a SIGCONT came since StopAsJob began
  struct sigaction previous[NSIG] = {};
  bool installed[NSIG] = {};
};

SignalRoute& Route() {
  static SignalRoute route;
  return route;
}

void RestoreTerminalNow() {
  SignalRoute& route = Route();
  if (!route.armed) return;
  route.armed = 0;
  tcsetattr(route.tty_fd, TCSANOW, &route.saved);
  std::size_t done = 0;
  while (done < route.leave_length) {
    const ssize_t n = write(route.tty_fd, route.leave + done, route.leave_length - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

void DefaultAction(int signal_number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

bool IsRequestToEnd(int signal_number) {
  return signal_number == SIGTERM || signal_number == SIGHUP || signal_number == SIGQUIT;
}

void NoteSignal(int signal_number) {
  const int saved_errno = errno;
  SignalRoute& route = Route();
  if (IsRequestToEnd(signal_number) && route.unhandled_ends > 0) {
    RestoreTerminalNow();  // the program did not get round to the first one
    DefaultAction(signal_number);
    raise(signal_number);  // delivered when this handler returns
  } else {
    if (IsRequestToEnd(signal_number)) route.unhandled_ends = route.unhandled_ends + 1;
    if (signal_number == SIGCONT) route.continued = 1;
    const unsigned char byte = static_cast<unsigned char>(signal_number);
    if (write(route.wake_write, &byte, 1) < 0) {
      // A full pipe already holds enough wake-ups.
    }
  }
  errno = saved_errno;
}

void FatalSignal(int signal_number) {
  RestoreTerminalNow();
  raise(signal_number);  // SA_RESETHAND made the action the default again
}

void Install(int signal_number, void (*handler)(int), int flags) {
  SignalRoute& route = Route();
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  if (sigaction(signal_number, &action, &route.previous[signal_number]) == 0) {
    route.installed[signal_number] = true;
  }
}

}  // namespace

int InstallSignalHandlers() {
  SignalRoute& route = Route();
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  route.wake_read = fds[0];
  route.wake_write = fds[1];
  route.unhandled_ends = 0;
  for (int signal_number : kNotedSignals) Install(signal_number, NoteSignal, SA_RESTART);
  for (int signal_number : kFatalSignals) Install(signal_number, FatalSignal, SA_RESETHAND);
  for (int signal_number : kIgnoredSignals) Install(signal_number, SIG_IGN, 0);
  return route.wake_read;
}

void UninstallSignalHandlers() {
  SignalRoute& route = Route();
  route.armed = 0;
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (!route.installed[signal_number]) continue;
    sigaction(signal_number, &route.previous[signal_number], nullptr);
    route.installed[signal_number] = false;
  }
  if (route.wake_read >= 0) close(route.wake_read);
  if (route.wake_write >= 0) close(route.wake_write);
  route.wake_read = route.wake_write = -1;
}

void ArmCrashRestore(int tty_fd, const termios& saved, std::string_view leave_sequence) {
  SignalRoute& route = Route();
  route.armed = 0;
  route.tty_fd = tty_fd;
  route.saved = saved;
  route.leave_length = std::min(leave_sequence.size(), sizeof(route.leave));
  std::memcpy(route.leave, leave_sequence.data(), route.leave_length);
  route.armed = 1;
}

void DisarmCrashRestore() { Route().armed = 0; }

int TakeNotedSignal() {
  SignalRoute& route = Route();
  unsigned char byte = 0;
  if (route.wake_read < 0 || read(route.wake_read, &byte, 1) != 1) return 0;
  if (IsRequestToEnd(byte) && route.unhandled_ends > 0)
    route.unhandled_ends = route.unhandled_ends - 1;
  return byte;
}

bool StopAsJob(int stop_signal) {
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction noted {};
  if (sigaction(stop_signal, &stop, &noted) != 0) return false;
  Route().continued = 0;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, stop_signal);
  sigset_t before;
  sigprocmask(SIG_UNBLOCK, &set, &before);
  // To the whole process group, as the terminal sends its own: a parent that waits in the same
  // job (a script, nolvex-embed --view) stops with the program, so its shell sees the job
  // stopped and can continue it. The program's own signal is taken before kill returns.
  kill(0, stop_signal);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(stop_signal, &noted, nullptr);
  return Route().continued != 0;
}

void DieBySignal(int signal_number) {
  DefaultAction(signal_number);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

}  // namespace terminal
