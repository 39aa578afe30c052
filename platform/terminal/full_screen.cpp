// Full-screen mode. Colours are the terminal's numbers for the PC's (its default colours are
// never used for the page, since a PC black must stay black whatever the terminal's own
// colours are; they are for the cells outside the page and the size notice). Glyphs the
// locale cannot show are replaced by their ASCII or line-drawing stand-ins.
#include "platform/terminal/full_screen.h"

#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>

#include "platform/glyph_stand_ins.h"
#include "platform/terminal/cp437_glyphs.h"
#include "platform/terminal/terminal_answers.h"
#include "platform/terminal/terminal_probe.h"
#include "platform/terminal/terminal_write.h"

namespace terminal {
namespace {

bool LocaleShows(char32_t glyph) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const auto wide = static_cast<wchar_t>(glyph);
  return wcrtomb(bytes, wide, &state) != static_cast<std::size_t>(-1) && wcwidth(wide) == 1;
}

void MakeGlyphs(FullScreen& full_screen) {
  for (int byte = 0; byte < 256; ++byte) {
    ScreenCell& glyph = full_screen.glyphs[static_cast<std::size_t>(byte)];
    const char32_t unicode = Cp437Glyph(static_cast<uint8_t>(byte));
    glyph = ScreenCell{unicode, {}};
    if (full_screen.utf8 || LocaleShows(unicode)) continue;
    const platform::GlyphStandIn stand_in = platform::Cp437StandIn(static_cast<uint8_t>(byte));
    const char line_drawing =
        stand_in.acs != 0 ? full_screen.codes.line_drawing[static_cast<unsigned char>(stand_in.acs)]
                          : '\0';
    if (line_drawing != 0 && !full_screen.codes.smacs.empty()) {
      glyph = ScreenCell{static_cast<unsigned char>(line_drawing), {-1, -1, kLineDrawing}};
    } else {
      glyph = ScreenCell{static_cast<unsigned char>(stand_in.ascii), {}};
    }
  }
}

// The terminal's modes for the program: every key byte as it comes, nothing echoed, no
// signal keys (Ctrl-C and Ctrl-Z are read as keys), output bytes sent untranslated.
termios ProgramModes(const termios& saved) {
  termios modes = saved;
  modes.c_iflag &= ~static_cast<tcflag_t>(BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

void WriteOut(FullScreen& full_screen) { WriteToTerminal(full_screen.output); }

std::string PointerModes(const FullScreen& full_screen, bool on) {
  if (!full_screen.codes.reports_mouse) return {};
  if (full_screen.pointer_reports) return on ? "\x1b[?1000h\x1b[?1006h" : "\x1b[?1006l\x1b[?1000l";
  return on ? "\x1b[?1007h" : "\x1b[?1007l";
}

// The modes and codes of the program's time on the terminal.
void TakeTerminal(FullScreen& full_screen) {
  const TerminalCodes& codes = full_screen.codes;
  termios modes = ProgramModes(full_screen.saved_termios);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  full_screen.output += codes.smcup;
  if (full_screen.autowrap_off) full_screen.output += codes.rmam;
  if (!full_screen.utf8) full_screen.output += codes.enacs;
  // The protocol keeps a stack of its levels for each screen: pushed once on the alternate
  // screen, popped before leaving it.
  if (full_screen.key_disambiguation) full_screen.output += kPushKeyDisambiguation;
  full_screen.output += PointerModes(full_screen, true);
  full_screen.suspended = false;
}

enum class Leaving { kForAWhile, kAtTheEnd, kInterrupted };

// Puts the terminal's state and modes back as they were found; only while the program has it.
void GiveTerminalBack(FullScreen& full_screen, Leaving leaving) {
  const TerminalCodes& codes = full_screen.codes;
  if (full_screen.key_disambiguation) full_screen.output += kPopKeyboardFlags;
  full_screen.output += PointerModes(full_screen, false);
  ComposePlainState(full_screen.shown, codes, full_screen.output);
  // Where no alternate screen hides the last frame, the shell writes on the program's screen.
  // At the end the cursor goes back where the program put it: at the top left of the screen
  // that a normal exit clears, so the shell's prompt follows there; the size notice is no page
  // of the program's and is erased, so that the prompt is not written over it. While the
  // program is stopped, or after a signal ended it, its page stays, and the cursor waits on
  // the terminal's last row (on a line made below the page, for good), so that the shell
  // writes below the page instead of over it.
  if (!full_screen.alternate_screen) {
    const CursorState& cursor = full_screen.shown_cursor;
    if (leaving != Leaving::kAtTheEnd) {
      full_screen.output += Expand(codes.cup, full_screen.size.rows - 1, 0);
      if (leaving == Leaving::kInterrupted) full_screen.output += "\r\n";
    } else if (!platform::HoldsPage(full_screen.size) && !codes.clear.empty()) {
      full_screen.output += codes.clear;
    } else {
      full_screen.output += Expand(codes.cup, cursor.row - 1, cursor.column - 1);
    }
  }
  if (full_screen.autowrap_off) full_screen.output += codes.smam;
  full_screen.output += codes.rmcup;
  WriteOut(full_screen);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &full_screen.saved_termios);
}

// A way out taken while a frame is being written (a signal while the write was blocked) cuts
// the frame short inside the synchronized update, which is ended first: the terminal would
// show nothing more until its own timeout, or ever.
std::string LeaveSequence(const FullScreen& full_screen) {
  const TerminalCodes& codes = full_screen.codes;
  std::string text(full_screen.synchronized_update ? kEndSynchronizedUpdate : "");
  text += PointerModes(full_screen, false);
  if (full_screen.key_disambiguation) text += kPopKeyboardFlags;
  if (!codes.csr.empty() && full_screen.shown.rows > 0)
    text += Expand(codes.csr, 0, full_screen.shown.rows - 1);
  text += codes.rmacs + codes.sgr0 + codes.op + codes.cnorm;
  if (full_screen.autowrap_off) text += codes.smam;
  return text + codes.rmcup;
}

// Where the terminal has fewer rows than the page, its last row shows the page's last row,
// and a cursor on a row out of view is hidden.
void PlaceCursor(const FullScreen& full_screen, int rows, CursorState& cursor) {
  const int shown_rows = std::min(rows, full_screen.size.rows);
  if (cursor.row == rows) cursor.row = shown_rows;
  if (cursor.row > shown_rows) cursor.visible = false;
  cursor.row = std::clamp(cursor.row, 1, shown_rows);
  cursor.column = std::clamp(cursor.column, 1, platform::kPageColumns);
}

// One line in the terminal's own colours from the top row. On a terminal narrower than the
// line its words go on to the rows below (a word wider than a row is cut), so the size it
// names is not cut off; a terminal too short for all of them shows the first.
void WantSizeNotice(FullScreen& full_screen, ScreenCell* wanted) {
  char notice[96];
  const int length =
      std::snprintf(notice, sizeof notice, "Nolvex needs at least %dx%d; this terminal is %dx%d",
                    platform::kPageColumns, platform::kMinimumRows, full_screen.size.columns,
                    full_screen.size.rows);
  const int columns = full_screen.size.columns;
  int row = 0, column = 0;
  for (int word = 0; word < length;) {
    int word_end = word;
    while (word_end < length && notice[word_end] != ' ') ++word_end;
    if (column > 0 && column + 1 + (word_end - word) > columns) {
      if (++row == full_screen.size.rows) break;
      column = 0;
    } else if (column > 0) {
      ++column;  // the blank between two words
    }
    ScreenCell* cells = wanted + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
    for (int at = word; at < word_end && column < columns; ++at)
      cells[column++].glyph = static_cast<unsigned char>(notice[at]);
    word = word_end + 1;
  }
}

}  // namespace

bool EnterFullScreen(FullScreen& full_screen) {
  if (tcgetattr(STDIN_FILENO, &full_screen.saved_termios) != 0) return false;
  TerminalCodes& codes = full_screen.codes;
  if (codes.cup.empty()) return false;
  if (codes.setaf.empty() || codes.setab.empty()) full_screen.depth = ColourDepth::kMonochrome;
  // A terminal that wraps as soon as the last column is written would scroll at the screen's
  // last cell; with wrapping off it takes that cell like any other.
  full_screen.autowrap_off = codes.wraps_at_margin && !codes.wrap_waits && !codes.rmam.empty();
  if (full_screen.autowrap_off) codes.wraps_at_margin = false;
  full_screen.alternate_screen = !codes.smcup.empty();
  MakeGlyphs(full_screen);
  std::fflush(stdout);
  full_screen.entered = true;
  TakeTerminal(full_screen);
  // A terminal that does not know a question ignores it; a stray character that one might
  // print is cleared by the first frame.
  full_screen.output += kAskSynchronizedUpdate;
  full_screen.output += kAskKeyboardFlags;
  full_screen.output += kAskTerminalKind;
  return ResizeFullScreen(full_screen, ProbeSize().value_or(platform::ScreenSize{})) ||
         ResizeFullScreen(full_screen, kUnreportedSize);
}

void PresentPage(FullScreen& full_screen, const platform::Cell* page, int rows,
                 platform::PageChanges& changes, bool blinking, CursorState cursor,
                 bool redraw_all) {
  if (!full_screen.entered) return;
  ShownScreen& shown = full_screen.shown;
  if (full_screen.suspended) {
    TakeTerminal(full_screen);
    redraw_all = true;
  }
  if (redraw_all) ForgetShownScreen(shown, shown.rows, shown.columns);
  const bool notice = !platform::HoldsPage(full_screen.size);
  // The notice depends on the size alone: once it is shown, a key changes nothing of it, and
  // the millions of cells of a huge terminal are not gone through again.
  if (notice && full_screen.notice_shown && !redraw_all) {
    WriteOut(full_screen);
    return;
  }
  full_screen.notice_shown = notice;
  std::string& output = full_screen.output;
  const std::size_t frame_start = output.size();
  if (!notice) {
    const WantedScreen wanted = MakeWantedPage(full_screen.wanted, full_screen.glyphs,
                                               full_screen.depth, page, rows, blinking, &changes);
    PlaceCursor(full_screen, rows, cursor);
    full_screen.shown_cursor = cursor;
    ComposeFrame(shown, full_screen.codes, full_screen.utf8, wanted,
                 FrameCursor{cursor.row - 1, cursor.column - 1, cursor.visible}, output);
  } else {
    ScreenCell* wanted = ScribbleOn(full_screen.wanted);
    WantSizeNotice(full_screen, wanted);
    cursor.visible = false;
    full_screen.shown_cursor = cursor;
    ComposeFrame(shown, full_screen.codes, full_screen.utf8, wanted,
                 FrameCursor{cursor.row - 1, cursor.column - 1, cursor.visible}, output);
  }
  if (full_screen.synchronized_update && output.size() - frame_start > kWholeFrameBytes) {
    output.insert(frame_start, kBeginSynchronizedUpdate);
    output += kEndSynchronizedUpdate;
  }
  WriteOut(full_screen);
}

bool ResizeFullScreen(FullScreen& full_screen, platform::ScreenSize size) {
  if (!full_screen.entered) return false;
  // Two screens of cells are kept; a size past these bounds (a bogus or absurd one) would
  // take gigabytes, and is not even tried.
  constexpr int kMaxSide = 32767;
  constexpr long kMaxCells = 1L << 21;
  const long cells = static_cast<long>(size.rows) * size.columns;
  if (size.rows < 1 || size.columns < 1 || size.rows > kMaxSide || size.columns > kMaxSide ||
      cells > kMaxCells) {
    return false;
  }
  try {
    WantedPage wanted;
    ResizeWantedPage(wanted, size.rows, size.columns);
    ShownScreen shown;
    ForgetShownScreen(shown, size.rows, size.columns);
    full_screen.wanted = std::move(wanted);
    full_screen.shown = std::move(shown);
  } catch (const std::bad_alloc&) {
    return false;
  }
  full_screen.size = size;
  full_screen.notice_shown = false;
  full_screen.leave_sequence = LeaveSequence(full_screen);
  return true;
}

void SuspendFullScreen(FullScreen& full_screen) {
  if (!full_screen.entered || full_screen.suspended) return;
  GiveTerminalBack(full_screen, Leaving::kForAWhile);
  full_screen.suspended = true;
}

void LeaveFullScreen(FullScreen& full_screen, bool interrupted) {
  if (!full_screen.entered) return;
  if (!full_screen.suspended)
    GiveTerminalBack(full_screen, interrupted ? Leaving::kInterrupted : Leaving::kAtTheEnd);
  full_screen.entered = false;
  full_screen.suspended = false;
}

void UseSynchronizedUpdate(FullScreen& full_screen) {
  full_screen.synchronized_update = true;
  full_screen.leave_sequence = LeaveSequence(full_screen);
}

void UseKeyDisambiguation(FullScreen& full_screen) {
  if (full_screen.key_disambiguation) return;
  full_screen.key_disambiguation = true;
  full_screen.leave_sequence = LeaveSequence(full_screen);
  if (!full_screen.entered || full_screen.suspended)
    return;                                      // pushed when the terminal is taken again
  full_screen.output += kPushKeyDisambiguation;  // written by WritePendingOutput
}

void StopPointerReports(FullScreen& full_screen) {
  if (!full_screen.pointer_reports) return;
  const bool shown = full_screen.entered && !full_screen.suspended;
  if (shown) full_screen.output += PointerModes(full_screen, false);
  full_screen.pointer_reports = false;
  if (shown) full_screen.output += PointerModes(full_screen, true);  // written as the push is
  full_screen.leave_sequence = LeaveSequence(full_screen);
}

void WritePendingOutput(FullScreen& full_screen) { WriteOut(full_screen); }

void RingBell(FullScreen& full_screen) {
  if (!full_screen.entered || full_screen.suspended) return;
  full_screen.output += full_screen.codes.bel;
  WriteOut(full_screen);
}

}  // namespace terminal
