// The pseudo-terminal session: openpty, a child on the slave side as its session leader, the
// master's output fed to libvterm. The slave stays open here too, so that its modes can be
// read after the program has ended.
#include "tests/e2e/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/utf8.h"

namespace e2e {
namespace {

long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// A terminal colour back to the PC's numbering: ANSI 0-15 are PC 0,4,2,6,1,5,3,7 and +8.
int PcColour(const VTermScreen* screen, VTermColor colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  static constexpr int kPcFromAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    const int index = colour.indexed.idx;
    return index < 16 ? kPcFromAnsi[index & 7] + (index & 8)
                      : 100 + index;  // 100+: not a PC colour
  }
  for (int index = 0; index < 16; ++index) {
    VTermColor candidate;
    vterm_color_indexed(&candidate, static_cast<uint8_t>(index));
    vterm_screen_convert_color_to_rgb(screen, &candidate);
    if (candidate.rgb.red == colour.rgb.red && candidate.rgb.green == colour.rgb.green &&
        candidate.rgb.blue == colour.rgb.blue) {
      return kPcFromAnsi[index & 7] + (index & 8);
    }
  }
  return 200;  // an RGB colour outside the 16
}

int OnSetTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* observed = static_cast<TerminalObservations*>(user);
  if (prop == VTERM_PROP_ALTSCREEN) observed->alt_screen = value->boolean;
  if (prop == VTERM_PROP_CURSORVISIBLE) observed->cursor_visible = value->boolean;
  if (prop == VTERM_PROP_MOUSE) observed->mouse = value->number;
  return 1;
}

int OnBell(void* user) {
  ++static_cast<TerminalObservations*>(user)->bells;
  return 1;
}

// The shell's part in a session with job control: the program as a job of its own, in the
// foreground unless it starts in the background.
[[noreturn]] void RunAsJob(int tty, char** argv, char** envp, bool in_background) {
  signal(SIGTTOU, SIG_IGN);  // handing the terminal over from what becomes the background
  const pid_t job = fork();
  if (job < 0) _exit(127);
  if (job == 0) {
    setpgid(0, 0);
    if (!in_background) tcsetpgrp(tty, getpid());
    signal(SIGTTOU, SIG_DFL);
    execve(argv[0], argv, envp);
    _exit(127);
  }
  setpgid(job, job);
  if (!in_background) tcsetpgrp(tty, job);
  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      _exit(127);
    }
    if (WIFSTOPPED(status)) {
      tcsetpgrp(tty, getpgrp());
      raise(SIGSTOP);  // what the test sees as the stop; its SIGCONT goes on here, as fg
      tcsetpgrp(tty, job);
      kill(-job, SIGCONT);
    } else if (WIFEXITED(status)) {
      _exit(WEXITSTATUS(status));
    } else {
      signal(WTERMSIG(status), SIG_DFL);
      raise(WTERMSIG(status));
      _exit(128 + WTERMSIG(status));
    }
  }
}

}  // namespace

PtySession::PtySession(const SessionOptions& options)
    : waits_visible_(options.waits_visible), rows_(options.rows), columns_(options.columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
    throw std::runtime_error("openpty failed");
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  tcgetattr(slave_, &modes_before_);

  std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=/tmp",
                                  "TERM=" + options.term, "LANG=" + options.lang,
                                  "LC_ALL=" + options.lang};
  for (const std::string& extra : options.env) {
    const std::string name = extra.substr(0, extra.find('=') + 1);
    std::erase_if(env, [&](const std::string& entry) { return entry.rfind(name, 0) == 0; });
    env.push_back(extra);
  }
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = {options.program};
  args.insert(args.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    if (!options.stdin_path.empty()) dup2(open(options.stdin_path.c_str(), O_RDONLY), 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
      signal(signal_number, SIG_DFL);
    const rlimit no_core{0, 0};  // the signal tests must not leave core files behind
    setrlimit(RLIMIT_CORE, &no_core);
    if (options.job_control) RunAsJob(slave_, argv.data(), envp.data(), options.in_background);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }

  vterm_ = vterm_new(options.rows, options.columns);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  static VTermScreenCallbacks callbacks = {};
  callbacks.settermprop = OnSetTermProp;
  callbacks.bell = OnBell;
  vterm_screen_set_callbacks(screen_, &callbacks, &observed_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

PtySession::~PtySession() {
  if (pid_ > 0 && !exit_code_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (vterm_ != nullptr) vterm_free(vterm_);
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

namespace {

// Everything the process has read, from any file (/proc's rchar); 0 when it cannot be read.
unsigned long long BytesRead(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  unsigned long long value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return 0;
}

// Signals sent to the process that it has not taken yet (pending and not blocked): a signal
// is pending from its sending until the process takes it, even before it has been woken.
bool SignalPending(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  unsigned long long pending = 0, blocked = 0;
  for (std::string line; std::getline(status, line);) {
    const auto field = [&](const char* name) {
      return line.rfind(name, 0) == 0 ? std::stoull(line.substr(7), nullptr, 16) : 0;
    };
    pending |= field("SigPnd:") | field("ShdPnd:");
    blocked |= field("SigBlk:");
  }
  return (pending & ~blocked) != 0;
}

// The process sleeps in poll() with no time limit: in the program, only its wait for a key
// with nothing pending. (ppoll with no timeout too, as an emulator makes the call.)
bool WaitsWithoutLimit(pid_t pid) {
  std::ifstream call_file("/proc/" + std::to_string(pid) + "/syscall");
  std::string number, fds, count, limit;
  if (!(call_file >> number >> fds >> count >> limit)) return false;
  // poll's limit is an int: -1 shows as its 32 bits.
  if (number == std::to_string(SYS_poll)) return limit == "0xffffffff";
  if (number == std::to_string(SYS_ppoll)) return limit == "0x0";
  return false;
}

}  // namespace

void PtySession::Send(std::string_view bytes) {
  if (unconfirmed_sent_ == 0) read_before_unconfirmed_ = BytesRead(ProgramPid());
  unconfirmed_sent_ += bytes.size();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

void PtySession::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vterm_, rows, columns);
  ResizePtyOnly(rows, columns);
}

void PtySession::ResizePtyOnly(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the foreground group
}

void PtySession::Signal(int signal_number) {
  const pid_t foreground = tcgetpgrp(master_);
  kill(foreground > 0 ? -foreground : pid_, signal_number);
}

bool PtySession::Pump(int timeout_ms) {
  pollfd watched{master_, POLLIN, 0};
  if (poll(&watched, 1, timeout_ms) <= 0 || !(watched.revents & POLLIN)) return false;
  char buffer[8192];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  Take(buffer, static_cast<std::size_t>(n));
  return true;
}

void PtySession::Take(const char* bytes, std::size_t count) {
  raw_.append(bytes, count);
  vterm_input_write(vterm_, bytes, count);
  vterm_screen_flush_damage(screen_);
}

// A read that finds nothing has the kernel pass on what is still on its way to the master
// first, so reading until nothing comes gets all that was written.
void PtySession::CatchUp() {
  const int flags = fcntl(master_, F_GETFL);
  fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  char buffer[8192];
  for (ssize_t n; (n = read(master_, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);) {
    if (n > 0) Take(buffer, static_cast<std::size_t>(n));
  }
  fcntl(master_, F_SETFL, flags);
}

pid_t PtySession::ProgramPid() const {
  const pid_t foreground = tcgetpgrp(master_);
  return foreground > 0 ? foreground : pid_;
}

// Read: nothing waits in the terminal's input queue, and the program has read at least as
// much since the first unconfirmed key as was sent (so none is still on its way to the queue).
bool PtySession::AllRead() const {
  return UntakenInput() == 0 &&
         BytesRead(ProgramPid()) >= read_before_unconfirmed_ + unconfirmed_sent_;
}

bool PtySession::WaitUntilRead(int deadline_ms) {
  return WaitUntil([this] { return AllRead() || exit_code_.has_value(); }, deadline_ms) &&
         !exit_code_;
}

// Idle: all read, and the program sleeps with no time limit. Then its last frame has been
// written, and CatchUp reads it.
bool PtySession::WaitUntilIdle(int deadline_ms) {
  const long deadline = NowMs() + deadline_ms;
  if (!waits_visible_) {
    while (Pump(kQuietMs)) {
      if (NowMs() > deadline) return false;
    }
    return true;
  }
  const auto idle = [this] {
    const pid_t program = ProgramPid();
    return AllRead() && !SignalPending(program) && WaitsWithoutLimit(program);
  };
  while (!idle()) {
    const long left = deadline - NowMs();
    if (left <= 0 || exit_code_) {
      const pid_t program = ProgramPid();
      std::ifstream call("/proc/" + std::to_string(program) + "/syscall");
      std::string blocked_in;
      std::getline(call, blocked_in);
      std::fprintf(stderr,
                   "not idle: %d bytes in the input queue, %llu read of %llu, signal %s, in %s\n",
                   UntakenInput(), BytesRead(program) - read_before_unconfirmed_,
                   static_cast<unsigned long long>(unconfirmed_sent_),
                   SignalPending(program) ? "pending" : "none", blocked_in.c_str());
      return false;
    }
    Pump(static_cast<int>(std::min(left, 5L)));
  }
  unconfirmed_sent_ = 0;
  CatchUp();
  return true;
}

bool PtySession::WaitUntil(const std::function<bool()>& condition, int deadline_ms) {
  const long deadline = NowMs() + deadline_ms;
  while (!condition()) {
    const long left = deadline - NowMs();
    if (left <= 0) return false;
    Pump(static_cast<int>(std::min(left, 20L)));  // conditions on files are looked at too
  }
  return true;
}

bool PtySession::WaitForText(std::string_view text, int deadline_ms) {
  return WaitUntil([&] { return ScreenContains(text); }, deadline_ms);
}

std::optional<int> PtySession::WaitForExit(int deadline_ms) {
  if (exit_code_) return exit_code_;
  const long deadline = NowMs() + deadline_ms;
  while (true) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      CatchUp();
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return exit_code_;
    }
    const long left = deadline - NowMs();
    if (left <= 0) return std::nullopt;
    Pump(static_cast<int>(std::min(left, 50L)));
  }
}

bool PtySession::WaitForStop(int deadline_ms) {
  const long deadline = NowMs() + deadline_ms;
  while (true) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_) {
      if (WIFSTOPPED(status)) {
        CatchUp();
        return true;
      }
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return false;
    }
    const long left = deadline - NowMs();
    if (left <= 0) return false;
    Pump(static_cast<int>(std::min(left, 50L)));
  }
}

void PtySession::Drain(int milliseconds) {
  const long deadline = NowMs() + milliseconds;
  for (long left = milliseconds; left > 0; left = deadline - NowMs()) Pump(static_cast<int>(left));
}

int PtySession::UntakenInput() const {
  int count = 0;
  return ioctl(slave_, FIONREAD, &count) == 0 ? count : 0;
}

void PtySession::HoldOutput(bool held) { tcflow(slave_, held ? TCOOFF : TCOON); }

long PtySession::TimesBlocked() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  }
  return -1;
}

bool PtySession::WaitsForInput() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/syscall");
  std::string call;
  file >> call;
  const bool in_poll = call == std::to_string(SYS_poll) || call == std::to_string(SYS_ppoll);
  return in_poll && AllRead();
}

std::string PtySession::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column)
    platform::AppendUtf8(text, Cell(column, row).glyph);
  return text;
}

bool PtySession::ScreenContains(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row) {
    if (RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

ScreenCell PtySession::Cell(int column, int row) const {
  VTermScreenCell cell{};
  ScreenCell result;
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell)) return result;
  result.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  result.foreground = PcColour(screen_, cell.fg, true);
  result.background = PcColour(screen_, cell.bg, false);
  result.bold = cell.attrs.bold;
  result.blink = cell.attrs.blink;
  result.reverse = cell.attrs.reverse;
  result.underline = cell.attrs.underline != 0;
  return result;
}

std::pair<int, int> PtySession::CursorPosition() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return {position.col + 1, position.row + 1};
}

termios PtySession::ModesNow() const {
  termios modes{};
  tcgetattr(slave_, &modes);
  return modes;
}

std::string SgrMouse(int button, int column, int row, bool release) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" +
         std::to_string(row) + (release ? "m" : "M");
}

bool RowStartsWith(const PtySession& session, int row, std::string_view text) {
  return session.RowText(row).rfind(text, 0) == 0;
}

bool RowHas(const PtySession& session, int row, std::string_view text) {
  return session.RowText(row).find(text) != std::string::npos;
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace e2e
