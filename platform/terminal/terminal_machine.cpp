// The terminal machine's keyboard, waits, signals and printer connection. Every wait blocks
// in poll() on the terminal and the signal wake pipe (and, while printing, the printer
// connection or the spooler's process): no loop spins while the reader reads.
#include "platform/terminal/terminal_machine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/glyph_stand_ins.h"
#include "platform/key_codes.h"
#include "platform/program_name.h"
#include "platform/terminal/cp437_glyphs.h"
#include "platform/terminal/esc_wait.h"
#include "platform/terminal/monotonic_clock.h"
#include "platform/terminal/printer_port.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_answers.h"
#include "platform/utf8.h"

namespace terminal {
namespace {

PrinterDestination CurrentPrinter() {
  return ResolvePrinter(ParsePrinterSetting(std::getenv("NOLVEX_PRINTER")));
}

// NOLVEX_MOUSE=0 leaves the mouse to the terminal.
bool MouseReportsWanted() {
  const char* setting = std::getenv("NOLVEX_MOUSE");
  return setting == nullptr || std::strcmp(setting, "0") != 0;
}

// The terminal's foreground job is this program's process group (or the terminal cannot say).
bool InForeground() {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  return foreground < 0 || foreground == getpgrp();
}

// Taking the terminal from the background stops the program for tty output, unless SIGTTOU is
// ignored or blocked (as timeout(1) has its command start), when the kernel lets it go ahead.
bool TerminalTakenOnlyInForeground() {
  struct sigaction action {};
  sigset_t blocked;
  if (sigaction(SIGTTOU, nullptr, &action) != 0 || sigprocmask(SIG_BLOCK, nullptr, &blocked) != 0)
    return false;
  return action.sa_handler == SIG_DFL && sigismember(&blocked, SIGTTOU) == 0;
}

}  // namespace

TerminalMachine::TerminalMachine(int rows, const TerminalKind& kind, bool lines_only, int argc,
                                 char** argv)
    : Machine(kind.depth == ColourDepth::kMonochrome ? platform::VideoBios::Monochrome()
                                                     : platform::VideoBios::VgaColour()),
      kind_(kind),
      lines_only_(lines_only),
      page_(rows, platform::TextPage::Room::kForLargest) {
  SetCommandLine({argv + std::min(argc, 1), argv + argc});
  name_ = platform::ProgramName(argc > 0 ? argv[0] : nullptr);
  decoder_.utf8 = kind.utf8;
  decoder_.esc_wait_ms = EscWaitFromSetting(std::getenv("ESCDELAY"));
  full_screen_.utf8 = kind.utf8;
  lines_.utf8 = kind.utf8;
  full_screen_.depth = kind.depth;
  full_screen_.codes = kind.codes;
  full_screen_.pointer_reports = MouseReportsWanted();
  wake_fd_ = InstallSignalHandlers();
}

TerminalMachine::~TerminalMachine() {
  Finish();
  UninstallSignalHandlers();
}

void TerminalMachine::Finish(bool interrupted) {
  if (finished_) return;
  finished_ = true;
  if (output_.fd >= 0) ClosePrinterConnection(output_);
  if (entered_ && lines_only_) {
    GiveLineDisplayBack(lines_);
    DisarmCrashRestore();
  } else if (entered_) {
    LeaveFullScreen(full_screen_, interrupted);
    DisarmCrashRestore();
  } else if (!lines_.output.empty()) {
    std::fwrite(lines_.output.data(), 1, lines_.output.size(), stdout);
    std::fflush(stdout);
  }
  ReapSpoolers();  // the ones still running are left to finish their jobs
}

void TerminalMachine::EnsureFullScreen() {
  if (entered_) return;
  ActOnSignals();  // a request to end that came before the first frame: end without one
  WaitForForeground();
  if (lines_only_) {
    // The teletype text written so far is the line mode's first lines: it goes out now.
    if (!TakeLineDisplay(lines_)) {
      std::fprintf(stderr, "%s cannot drive this terminal\n", name_.c_str());
      EndProcess(1);
    }
    entered_ = true;
    ArmRestore();
    return;
  }
  if (!EnterFullScreen(full_screen_)) {
    std::fprintf(stderr, "%s cannot drive this terminal\n", name_.c_str());
    EndProcess(1);
  }
  entered_ = true;
  lines_.output.clear();
  // The terminal may have changed its size between the start-up's probe and now.
  if (!platform::HoldsPage(full_screen_.size) ||
      platform::TextPage::RowsFor(full_screen_.size) != page_.Rows()) {
    new_size_ = full_screen_.size;
    news_ = true;
  }
  ArmRestore();
}

void TerminalMachine::ArmRestore() {
  if (lines_only_) {
    ArmCrashRestore(STDOUT_FILENO, lines_.saved_termios, "");
  } else {
    ArmCrashRestore(STDOUT_FILENO, full_screen_.saved_termios, full_screen_.leave_sequence);
  }
}

void TerminalMachine::Present(bool redraw_all) {
  if (!entered_ || finished_) return;
  if (lines_only_) {
    WriteLineDisplay(lines_);
    return;
  }
  PresentPage(full_screen_, page_.Cells(), page_.Rows(), Changes(), Switches().blinking,
              CursorOnPage(), redraw_all || redraw_due_);
  redraw_due_ = false;
}

// Keyboard ------------------------------------------------------------------------------------

void TerminalMachine::TakeKey(Key key) {
  switch (key.kind) {
    case KeyKind::kBreak:
      break_requested_ = true;
      return;
    case KeyKind::kSuspend:
      Suspend();
      return;
    case KeyKind::kModeReport:
      if (key.code == 0) return;
      UseSynchronizedUpdate(full_screen_);
      if (entered_ && !full_screen_.suspended) ArmRestore();
      return;
    case KeyKind::kTerminalKind:
      if (key.code != kGnuScreenKind) return;
      StopPointerReports(full_screen_);
      if (entered_ && !full_screen_.suspended) ArmRestore();
      WritePendingOutput(full_screen_);
      return;
    case KeyKind::kKeyboardFlags:
      UseKeyDisambiguation(full_screen_);
      if (entered_ && !full_screen_.suspended) ArmRestore();
      WritePendingOutput(full_screen_);
      return;
    case KeyKind::kPointer:
      QueuePointer(key.pointer);
      return;
    case KeyKind::kCharacter:
    case KeyKind::kExtended: {
      const uint8_t extended[2] = {0, key.code};
      const std::size_t needed = key.kind == KeyKind::kExtended ? 2 : 1;
      // While a write waits, the keys ahead of the first Esc are there only to be dropped by
      // the print job's key test on its way to it: a full buffer makes room for that Esc.
      if (output_waiting_ && keys_.KeyBytes() + needed > platform::KeyBuffer::kKeyBytes &&
          key.kind == KeyKind::kCharacter && key.code == platform::keys::kEsc &&
          !keys_.EscQueued()) {
        keys_.DropKeys();
      }
      keys_.PushKey(extended + 2 - needed, needed);  // a full buffer drops it, as a PC's did
      return;
    }
  }
}

void TerminalMachine::QueuePointer(const platform::PointerEvent& event) {
  if (keys_.PushPointer(event)) news_ = true;  // a full queue drops it, as keys are dropped
}

void TerminalMachine::TakeKeys(const DecodedKeys& keys) {
  for (std::size_t i = 0; i < keys.count; ++i) TakeKey(keys.keys[i]);
}

void TerminalMachine::Pump(int timeout_ms) {
  if (!entered_) return;  // the terminal is still in its own modes: nothing is read yet
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  const int ready = poll(watched, wake_fd_ >= 0 ? 2 : 1, KeyWaitLimit(timeout_ms));
  if (ready > 0 && (watched[1].revents & POLLIN)) ActOnSignals();
  if (ready > 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
    uint8_t bytes[256];
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) {
      const long now = NowMs();
      for (ssize_t i = 0; i < n; ++i) TakeKeys(FeedKeyByte(decoder_, bytes[i], now));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      Finish();  // the terminal is gone: there is no one left to read
      DieBySignal(SIGHUP);
    }
  }
  // Only a sequence left pending has a deadline to settle at, and needs the clock.
  if (HasPendingKeyBytes(decoder_)) TakeKeys(SettleKeys(decoder_, NowMs()));
}

int TerminalMachine::KeyWaitLimit(int timeout_ms) const {
  if (!HasPendingKeyBytes(decoder_)) return timeout_ms;
  const long left = std::max(0L, KeyDeadline(decoder_) - NowMs());
  return timeout_ms < 0 ? static_cast<int>(left)
                        : static_cast<int>(std::min<long>(timeout_ms, left));
}

// A key byte already queued is the answer: what came after it is taken in by the next look
// for Ctrl-Break, which comes before every key read.
bool TerminalMachine::KeyAvailable() {
  if (!keys_.HasKeyByte()) Pump(0);
  return keys_.HasKeyByte();
}

uint8_t TerminalMachine::ReadKeyByte() {
  EnsureFullScreen();
  if (!keys_.HasKeyByte()) Present();
  while (!keys_.HasKeyByte()) Pump(-1);
  return keys_.PopKeyByte();
}

void TerminalMachine::IdleWait() {
  EnsureFullScreen();
  Present();
  idle_waiting_ = true;
  while (!HasKeyOrBreak() && !news_) Pump(-1);
  idle_waiting_ = false;
  news_ = false;
}

bool TerminalMachine::TakeBreak() {
  Pump(0);
  const bool requested = break_requested_;
  break_requested_ = false;
  return requested;
}

std::optional<platform::PointerEvent> TerminalMachine::TakePointerEvent() {
  return keys_.TakePointerEvent();
}

std::optional<platform::ScreenSize> TerminalMachine::TakeNewSize() {
  const std::optional<platform::ScreenSize> size = new_size_;
  new_size_.reset();
  if (size) page_.Follow(*size);
  return size;
}

// Time, sound, signals -------------------------------------------------------------------------

void TerminalMachine::Delay(unsigned milliseconds) {
  EnsureFullScreen();
  Present();
  const long deadline = NowMs() + milliseconds;
  for (long left = milliseconds; left > 0; left = deadline - NowMs()) {
    pollfd wake{wake_fd_, POLLIN, 0};
    if (poll(&wake, wake_fd_ >= 0 ? 1 : 0, static_cast<int>(left)) > 0) ActOnSignals();
  }
}

void TerminalMachine::Beep() {
  if (lines_only_) return;  // nothing but text reaches a teletype
  if (entered_) {
    RingBell(full_screen_);
  } else {
    lines_.output += '\a';
  }
}

void TerminalMachine::TeletypeEcho(uint8_t byte) {
  if (entered_ && !lines_only_) return;  // the frame shows it
  AppendTeletype(lines_, byte);
}

bool TerminalMachine::LinesOnly() const { return lines_only_; }

void TerminalMachine::TypeLines(bool on) {
  if (!lines_only_) return;
  EnsureFullScreen();
  TypeLinesOnDisplay(lines_, on);
}

void TerminalMachine::ActOnSignals() {
  while (const int signal_number = TakeNotedSignal()) {
    switch (signal_number) {
      case SIGWINCH:
        if (entered_ && !lines_only_) {
          FollowTerminalSize();
          if (!full_screen_.suspended) ArmRestore();
          // A new size that an idle wait hands to the program is drawn at the program's next
          // wait, in the layout it makes for it: one frame, not the old layout first.
          redraw_due_ = true;
          if (!(idle_waiting_ && news_)) Present();
        }
        break;
      case SIGINT:
        break_requested_ = true;
        break;
      case SIGTSTP:
        Suspend();
        break;
      case SIGCONT:
        if (entered_ && !full_screen_.suspended) Present(true);  // someone else stopped us
        break;
      case SIGCHLD:
        ReapSpoolers();
        break;
      default:                                 // SIGTERM, SIGHUP, SIGQUIT
        if (!entered_) lines_.output.clear();  // what came before a frame is no answer to give
        Finish(true);
        DieBySignal(signal_number);
    }
  }
}

void TerminalMachine::Suspend() {
  if (entered_ && lines_only_) {
    GiveLineDisplayBack(lines_);
    DisarmCrashRestore();
  } else if (entered_) {
    SuspendFullScreen(full_screen_);
    DisarmCrashRestore();
  }
  // Going on here after SIGCONT, or at once where nothing could have continued the program.
  // A request to end that came while stopped is acted on first: a shell's kill of a stopped
  // job sends it with SIGCONT to a job still in the background.
  StopAsJob(SIGTSTP);
  ActOnSignals();
  WaitForForeground();
  if (entered_ && lines_only_) {
    TakeLineDisplay(lines_);
    ArmRestore();
  } else if (entered_) {
    FollowTerminalSize();
    ArmRestore();
    Present(true);
  }
}

// A job in the background (started with &, or continued by the shell's bg) stops until it is
// brought to the foreground: taking the terminal from there would stop it for tty output, in
// the middle of a call that a kill's SIGCONT only starts again, so that it could not end. It
// stops as tty output would stop it: a parent in its group that ignores that stop (timeout(1),
// which puts its command in a background group) goes on and can end it.
void TerminalMachine::WaitForForeground() {
  while (!InForeground() && TerminalTakenOnlyInForeground() && StopAsJob(SIGTTOU)) ActOnSignals();
}

void TerminalMachine::FollowTerminalSize() {
  const std::optional<platform::ScreenSize> size = ProbeSize();
  // A size no frame can be made for leaves the last one, until the terminal has a usable one.
  if (!size || *size == full_screen_.size || !ResizeFullScreen(full_screen_, *size)) return;
  new_size_ = size;
  news_ = true;
}

// Printer and files ----------------------------------------------------------------------------

uint8_t TerminalMachine::PrinterStatus() { return QueryPrinterStatus(CurrentPrinter()); }

bool TerminalMachine::FileExists(std::string_view name) {
  if (name == "LPT1") return true;  // a device name always exists
  // Asked before a file is emptied: a file that cannot be read must count too.
  return PathNamesAFile(std::string(name));
}

bool TerminalMachine::OpenOutput(std::string_view name) {
  CloseOutput();
  if (name != "LPT1") return OpenPathOutput(output_, std::string(name));
  const PrinterDestination printer = CurrentPrinter();
  switch (printer.route) {
    case PrinterRoute::kPath:
      return OpenPathOutput(output_, printer.target);
    case PrinterRoute::kCommand:
      return OpenCommandOutput(output_, printer.target);
    default:
      return false;
  }
}

platform::OutputResult TerminalMachine::WriteOutput(const uint8_t* bytes, std::size_t count) {
  using platform::OutputResult;
  while (true) {
    const WriteStep step = WriteSome(output_, bytes, count);
    if (step.failed) return OutputResult::kFailed;
    bytes += step.written;
    count -= step.written;
    if (count == 0) return OutputResult::kWritten;
    // The device or the spooler takes nothing for now: show the frame (the print banner) and
    // wait for it, or for Esc, which gives this write up and leaves the Esc for the caller.
    Present();
    if (ShouldAbandonWrite()) return OutputResult::kGivenUp;
    pollfd watched[3] = {
        {output_.fd, POLLOUT, 0}, {STDIN_FILENO, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    const nfds_t watched_count = entered_ ? 3 : 1;
    if (poll(watched, watched_count, entered_ ? KeyWaitLimit(-1) : -1) < 0 && errno != EINTR) {
      return OutputResult::kFailed;
    }
    if (watched_count > 1) {
      output_waiting_ = true;
      Pump(0);  // also settles a lone Esc once its wait for a following byte is over
      output_waiting_ = false;
      if (ShouldAbandonWrite()) return OutputResult::kGivenUp;
    }
  }
}

bool TerminalMachine::ShouldAbandonWrite() const { return break_requested_ || keys_.EscQueued(); }

void TerminalMachine::ReapSpoolers() {
  std::erase_if(spoolers_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

// The spooler gets the end of its input and finishes on its own time; it is reaped when it
// ends (SIGCHLD), so the reader never waits for it.
void TerminalMachine::CloseOutput() {
  const pid_t child = ClosePrinterConnection(output_);
  if (child > 0) spoolers_.push_back(child);
  ReapSpoolers();
}

void TerminalMachine::Exit(int code) {
  if (entered_ && !full_screen_.suspended) Present();
  EndProcess(code);
}

// The terminal is given back here and the process ends at once: a throw to the entry would
// unwind every frame between, and in the static program, which has no table of its unwind
// entries, sort them all first. The signal handlers stay: once the terminal is given back
// they restore nothing, and the process ends before any other would run.
void TerminalMachine::EndProcess(int code) {
  Finish();
  std::exit(code);
}

}  // namespace terminal
