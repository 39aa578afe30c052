// The pseudo-terminal session: the shared harness's program (tests/support/pty_process.h),
// its output fed to libvterm as it is read.
#include "tests/e2e/pty_session.h"

#include <sys/syscall.h>
#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/terminal/monotonic_clock.h"
#include "platform/utf8.h"

namespace e2e {
namespace {

using terminal::NowMs;

// A terminal colour back to the PC's numbering: ANSI 0-15 are PC 0,4,2,6,1,5,3,7 and +8.
int PcColour(const VTermScreen* screen, VTermColor colour, bool foreground) {
  // Being the default is a flag libvterm keeps beside the colour's value, so it is tested first:
  // otherwise the default would come back as whichever palette colour it happens to equal.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  static constexpr int kPcFromAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // For index 12, 12 & 7 is 4, which maps to 1, and 12 & 8 adds 8, giving 9. Indexes from 16 come
  // back as 116 and up, clear of the PC range.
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

// user is the session's observed_, as registered in the constructor. Returning 1 accepts the
// change; on 0 libvterm would not store the new value.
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

}  // namespace

namespace {

pty::ProcessOptions ProcessOptionsFor(const SessionOptions& options) {
  pty::ProcessOptions process;
  process.argv = {options.program};
  process.argv.insert(process.argv.end(), options.args.begin(), options.args.end());
  process.env = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=/tmp", "TERM=" + options.term,
                 "LANG=" + options.lang, "LC_ALL=" + options.lang};
  for (const std::string& extra : options.env) {
    // The '=' stays in the name, so "TERM=x" replaces the entry "TERM=..." but leaves one such as
    // "TERMINFO=..." alone. A later extra of the same name replaces an earlier one.
    const std::string name = extra.substr(0, extra.find('=') + 1);
    std::erase_if(process.env, [&](const std::string& entry) { return entry.rfind(name, 0) == 0; });
    process.env.push_back(extra);
  }
  process.rows = options.rows;
  process.columns = options.columns;
  process.stdin_path = options.stdin_path;
  process.job_control = options.job_control;
  process.in_background = options.in_background;
  return process;
}

}  // namespace

PtySession::PtySession(const SessionOptions& options)
    : process_(ProcessOptionsFor(options)),
      waits_visible_(options.waits_visible),
      rows_(options.rows),
      columns_(options.columns) {
  vterm_ = vterm_new(options.rows, options.columns);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  // Static because libvterm keeps the pointer instead of copying the struct, so it must outlive
  // every session.
  static VTermScreenCallbacks callbacks = {};
  callbacks.settermprop = OnSetTermProp;
  callbacks.bell = OnBell;
  vterm_screen_set_callbacks(screen_, &callbacks, &observed_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  // Set last, so that output reaches vterm_ only once its screen, callbacks and reset are in
  // place.
  process_.OnOutput([this](std::string_view bytes) {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
  });
}

PtySession::~PtySession() {
  // process_ is destroyed after this body, so the handler goes first: output read later would be
  // written into the freed vterm_.
  process_.OnOutput(nullptr);
  if (vterm_ != nullptr) vterm_free(vterm_);
}

void PtySession::Send(std::string_view bytes) { process_.Send(bytes); }

// The emulator's grid changes before the pty reports the new size, so the program's redraw lands
// in a grid that fits.
void PtySession::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vterm_, rows, columns);
  ResizePtyOnly(rows, columns);
}

void PtySession::ResizePtyOnly(int rows, int columns) { process_.Resize(rows, columns); }

void PtySession::Signal(int signal_number) { process_.Signal(signal_number); }

bool PtySession::WaitUntilRead(int deadline_ms) {
  return WaitUntil([this] { return AllRead() || process_.ending(); }, deadline_ms) &&
         !process_.ending();
}

// Idle: all read, no signal to take, asleep in poll with no time limit. Then its last frame
// has been written, and CatchUp reads it.
bool PtySession::WaitUntilIdle(int deadline_ms) {
  if (!waits_visible_) {
    process_.ReadUntilQuiet(kQuietMs, deadline_ms);
    return true;
  }
  const long deadline = NowMs() + deadline_ms;
  while (!(AllRead() && process_.WaitsWithoutLimit())) {
    const long left = deadline - NowMs();
    if (left <= 0 || process_.ending()) {
      std::fprintf(stderr, "not idle: %d bytes in the terminal's input queue%s\n", UntakenInput(),
                   AllRead() ? ", all read" : "");
      return false;
    }
    // Falling asleep in poll produces no output to wake the read, so a read is kept to 5 ms before
    // the state is looked at again.
    Pump(static_cast<int>(std::min(left, 5L)));
  }
  process_.ConfirmRead();
  CatchUp();
  return true;
}

// The condition is tested before the clock, so it is looked at once even with a deadline of 0, and
// once more after the last read.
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
  const std::optional<pty::Ending> ending = process_.WaitForExit(deadline_ms);
  if (!ending) return std::nullopt;
  return ending->code;
}

bool PtySession::WaitForStop(int deadline_ms) { return process_.WaitForStop(deadline_ms); }

void PtySession::Drain(int milliseconds) {
  const long deadline = NowMs() + milliseconds;
  for (long left = milliseconds; left > 0; left = deadline - NowMs()) Pump(static_cast<int>(left));
}

// The kernel's file starts with the number of the system call the process is blocked in, or a word
// such as "running". That word, or the empty string left when the file cannot be read, matches
// neither number and gives false.
bool PtySession::WaitsForInput() const {
  std::ifstream file("/proc/" + std::to_string(Pid()) + "/syscall");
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

// Rows are searched one by one, so text that wraps onto the next row is not found.
bool PtySession::ScreenContains(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row) {
    if (RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Callers count from 1 and give the column first; VTermPos counts from 0 and takes the row first,
// so column 3, row 2 reads {1, 2}. A position outside the screen gives the default ScreenCell, a
// blank in default colours.
ScreenCell PtySession::Cell(int column, int row) const {
  VTermScreenCell cell{};
  ScreenCell result;
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell)) return result;
  // An unwritten cell holds 0 and becomes a space; of a cell with combining marks only the first
  // code point is kept.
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

// SgrMouse(0, 10, 5) gives ESC, then "[<0;10;5M", for a press; a release differs only in its final
// "m".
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

// Compared field by field because padding bytes in termios may differ between equal modes; the
// separate speed fields are not looked at.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace e2e
