// A built program run in a pseudo-terminal and read back through libvterm: what a user at an
// xterm-compatible terminal would see and type. Waits are deadlines on conditions (the pty is
// polled until the screen shows what is expected); nothing asserts on elapsed time.
//
// Conventions: columns and rows from 1; colours as PC colour numbers 0 to 15 (0 black,
// 1 blue, 4 red...), -1 for the terminal's default colour.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/pty_process.h"

struct VTerm;
struct VTermScreen;

namespace e2e {

struct ScreenCell {
  char32_t glyph = U' ';
  int foreground = -1;
  int background = -1;
  bool bold = false, blink = false, reverse = false, underline = false;
};

// What libvterm reports besides the cells.
struct TerminalObservations {
  bool alt_screen = false;
  bool cursor_visible = true;
  int bells = 0;
  int mouse = 0;  // libvterm's mouse mode: 0 none, else clicks, drags or moves reported
};

struct SessionOptions {
  std::string program;
  std::vector<std::string> args;
  std::vector<std::string> env;  // "NAME=value", on top of PATH, HOME, TERM and LANG
  int rows = 25, columns = 80;
  std::string term = "xterm-256color";
  std::string lang = "C.UTF-8";
  std::string stdin_path;  // standard input from this file; empty: the terminal
  // false: the program leads the terminal's session, so its process group is orphaned and
  // nothing could continue it after a stop. true: it runs as a shell's foreground job; the
  // session leader behind it stops when it stops, continues it when continued (Signal with
  // SIGCONT), and ends with its status.
  bool job_control = false;
  // With job_control: the job starts in the background, as the shell's & starts it.
  bool in_background = false;
  // false: the program runs where its waits cannot be seen from here (under wine, whose
  // processes wait on each other, not on the terminal): WaitUntilIdle can only wait for a
  // quiet spell of its output there.
  bool waits_visible = true;
};

inline constexpr int kDeadlineMs = 15000;
inline constexpr int kQuietMs = 100;

class PtySession {
 public:
  explicit PtySession(const SessionOptions& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // The bytes a terminal sends for keys (see the Key* constants below).
  void Send(std::string_view bytes);
  void Resize(int rows, int columns);
  // Only the size the kernel reports changes, for a size no screen here could hold.
  void ResizePtyOnly(int rows, int columns);
  // Sends the signal to the terminal's foreground process group, as a terminal's user does:
  // the program, or under job control the session leader while the program is stopped.
  void Signal(int signal_number);

  // Reads the program's output until the condition holds or the deadline passes.
  bool WaitUntil(const std::function<bool()>& condition, int deadline_ms = kDeadlineMs);
  // Waits until the program has read every byte sent to it and waits for more with nothing
  // pending (no Esc waiting for the rest of a sequence, no message timed to go), and all it
  // wrote has been read back: after this, a key that was to do nothing has done nothing, and
  // a frame that began is complete. For a program running in the foreground; false at the
  // deadline. (Without waits_visible: until it has sent nothing for kQuietMs.)
  bool WaitUntilIdle(int deadline_ms = kDeadlineMs);
  // The program has read every byte sent to it (none waits in the terminal's input queue or
  // is still on its way there).
  bool AllRead() const { return process_.AllRead(); }
  // Waits until it has, whatever it does then.
  bool WaitUntilRead(int deadline_ms = kDeadlineMs);
  // Reads everything the program has written so far, what the kernel still passes on
  // included: after a stop or an exit, the whole of its output.
  void CatchUp() { process_.CatchUp(); }
  bool WaitForText(std::string_view text, int deadline_ms = kDeadlineMs);  // UTF-8, anywhere
  // The exit code (128 + n after death by signal n), or empty at the deadline; all the
  // program wrote has been read by then.
  std::optional<int> WaitForExit(int deadline_ms = kDeadlineMs);
  // True once the program has stopped (SIGSTOP, Ctrl-Z), with all it wrote before read.
  bool WaitForStop(int deadline_ms = kDeadlineMs);
  // Reads whatever arrives within the time: a pause the test makes, never a wait for the
  // program (WaitUntilIdle, WaitUntilRead and WaitUntil are those).
  void Drain(int milliseconds);

  bool ScreenContains(std::string_view text) const;
  std::string RowText(int row) const;  // UTF-8, trailing blanks kept
  ScreenCell Cell(int column, int row) const;
  std::pair<int, int> CursorPosition() const;  // column, row
  int Rows() const { return rows_; }

  const std::string& RawOutput() const { return process_.output(); }
  bool AltScreen() const { return observed_.alt_screen; }
  bool CursorVisible() const { return observed_.cursor_visible; }
  int Bells() const { return observed_.bells; }
  bool MouseReported() const { return observed_.mouse != 0; }
  pid_t Pid() const { return process_.pid(); }
  // Bytes sent here that the program has not read yet.
  int UntakenInput() const { return process_.UntakenInput(); }
  // How often the program has blocked (its voluntary context switches), and whether it waits
  // for input now: in poll, every byte sent taken. For a program that is the session's own
  // child (no job_control).
  long TimesBlocked() const { return process_.TimesBlocked(); }
  bool WaitsForInput() const;
  // Holds the program's output (its writes block, as at a terminal stopped by XOFF), or lets
  // it go on.
  void HoldOutput(bool held) { process_.HoldOutput(held); }

  // The pty's modes before the program started, and now.
  const termios& ModesBefore() const { return process_.ModesBefore(); }
  termios ModesNow() const { return process_.ModesNow(); }

 private:
  bool Pump(int timeout_ms) { return process_.Read(timeout_ms); }  // true when bytes came

  pty::PtyProcess process_;
  bool waits_visible_;
  int rows_, columns_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  TerminalObservations observed_;
};

bool SameModes(const termios& a, const termios& b);

// The row as shown begins with, or holds, the text (UTF-8).
bool RowStartsWith(const PtySession& session, int row, std::string_view text);
bool RowHas(const PtySession& session, int row, std::string_view text);

// Keys as an xterm sends them (normal cursor-key mode, as the program leaves it).
inline constexpr std::string_view kKeyUp = "\x1b[A";
inline constexpr std::string_view kKeyDown = "\x1b[B";
inline constexpr std::string_view kKeyPgUp = "\x1b[5~";
inline constexpr std::string_view kKeyPgDn = "\x1b[6~";
inline constexpr std::string_view kKeyHome = "\x1b[H";
inline constexpr std::string_view kKeyEnd = "\x1b[F";
inline constexpr std::string_view kKeyCtrlPgUp = "\x1b[5;5~";
inline constexpr std::string_view kKeyCtrlPgDn = "\x1b[6;5~";
inline constexpr std::string_view kKeyF1 = "\x1bOP";
inline constexpr std::string_view kKeyEsc = "\x1b";
inline constexpr std::string_view kKeyCtrlC = "\x03";
inline constexpr std::string_view kKeyCtrlZ = "\x1a";

// A mouse report in the SGR form (mode 1006): button 0 left, 64 wheel up, 65 wheel down.
std::string SgrMouse(int button, int column, int row, bool release = false);

}  // namespace e2e
