// Full-screen mode over ncurses. Colour pairs are numbered background * 16 + foreground (with
// eight colours, * 8), all made once at entry; pair 0, the terminal's default colours, is never
// used for the page, since a PC black must stay black whatever the terminal's own colours are.
// Glyphs the locale cannot show are replaced by their ASCII or line-drawing stand-ins.
#include "platform/terminal/full_screen.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>

#include "platform/terminal/cp437_glyphs.h"

namespace terminal {
namespace {

bool LocaleShows(char32_t glyph) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const auto wide = static_cast<wchar_t>(glyph);
  return std::wcrtomb(bytes, wide, &state) != static_cast<std::size_t>(-1) && wcwidth(wide) == 1;
}

// Terminfo strings may carry padding ("$<5>"), which only tputs understands; a plain write
// from a signal handler must leave it out.
std::string WithoutPadding(const char* capability) {
  std::string text;
  if (capability == nullptr || capability == reinterpret_cast<const char*>(-1)) return text;
  for (const char* p = capability; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = p;
      while (*end != '\0' && *end != '>') ++end;
      if (*end == '>') {
        p = end;
        continue;
      }
    }
    text += *p;
  }
  return text;
}

bool HasCapability(const char* name) {
  const char* capability = tigetstr(name);
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1) && capability[0] != '\0';
}

std::string LeaveSequence() {
  return WithoutPadding(tigetstr("sgr0")) + WithoutPadding(tigetstr("cnorm")) +
         WithoutPadding(tigetstr("rmcup"));
}

void MakeColourPairs(FullScreen& full_screen) {
  if (full_screen.depth == ColourDepth::kMonochrome) return;
  if (start_color() != OK) {
    full_screen.depth = ColourDepth::kMonochrome;
    return;
  }
  if (full_screen.depth == ColourDepth::kSixteen && (COLORS < 16 || COLOR_PAIRS < 256)) {
    full_screen.depth = ColourDepth::kEight;
  }
  if (full_screen.depth == ColourDepth::kEight && (COLORS < 8 || COLOR_PAIRS < 64)) {
    full_screen.depth = ColourDepth::kMonochrome;
    return;
  }
  const int count = full_screen.depth == ColourDepth::kSixteen ? 16 : 8;
  for (int background = 0; background < count; ++background) {
    for (int foreground = 0; foreground < count; ++foreground) {
      if (foreground == background) continue;
      init_pair(static_cast<short>(background * count + foreground),
                static_cast<short>(AnsiColour(static_cast<uint8_t>(foreground))),
                static_cast<short>(AnsiColour(static_cast<uint8_t>(background))));
    }
  }
}

void DrawCell(const FullScreen& full_screen, int y, int x, platform::Cell cell, bool blinking) {
  const CellStyle style = StyleForAttribute(cell.attribute, blinking, full_screen.depth);
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.underline) attributes |= A_UNDERLINE;
  if (style.reverse) attributes |= A_REVERSE;
  short pair = 0;
  if (full_screen.depth != ColourDepth::kMonochrome) {
    const int count = full_screen.depth == ColourDepth::kSixteen ? 16 : 8;
    int foreground = style.foreground;
    if (style.invisible) foreground = style.background == 0 ? 7 : 0;
    pair = static_cast<short>(style.background * count + foreground);
  }
  wchar_t text[2] = {L' ', L'\0'};
  if (!style.invisible) {
    if (full_screen.glyph_shown[cell.character]) {
      text[0] = static_cast<wchar_t>(Cp437Glyph(cell.character));
    } else {
      const GlyphStandIn stand_in = Cp437StandIn(cell.character);
      if (stand_in.acs != 0) {
        text[0] = static_cast<wchar_t>(stand_in.acs);
        attributes |= A_ALTCHARSET;
      } else {
        text[0] = static_cast<wchar_t>(stand_in.ascii);
      }
    }
  }
  cchar_t drawn;
  setcchar(&drawn, text, attributes, pair, nullptr);
  mvadd_wch(y, x, &drawn);
}

}  // namespace

bool EnterFullScreen(FullScreen& full_screen) {
  for (int byte = 0; byte < 256; ++byte) {
    full_screen.glyph_shown[byte] = LocaleShows(Cp437Glyph(static_cast<uint8_t>(byte)));
  }
  if (tcgetattr(STDIN_FILENO, &full_screen.saved_termios) != 0) return false;
  std::fflush(stdout);
  full_screen.screen = newterm(nullptr, stdout, stdin);
  if (full_screen.screen == nullptr) return false;
  full_screen.suspended = false;
  full_screen.leave_sequence = LeaveSequence();
  full_screen.alternate_screen = HasCapability("smcup");
  raw();  // no meta(): its "meta mode on" would outlive the program in an xterm
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  typeahead(-1);  // draw whole frames even while keys are waiting: our reader reads them
  scrollok(stdscr, FALSE);
  idlok(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  MakeColourPairs(full_screen);
  return true;
}

void PresentPage(FullScreen& full_screen, const platform::Cell* page, int rows, bool blinking,
                 CursorState cursor, bool redraw_all) {
  if (full_screen.screen == nullptr) return;
  full_screen.suspended = false;
  const int shown_rows = std::min(rows, LINES);
  const int shown_columns = std::min(platform::kPageColumns, COLS);
  for (int y = 0; y < shown_rows; ++y) {
    for (int x = 0; x < shown_columns; ++x) {
      DrawCell(full_screen, y, x, page[y * platform::kPageColumns + x], blinking);
    }
    if (COLS > platform::kPageColumns) {
      attrset(A_NORMAL);
      move(y, platform::kPageColumns);
      clrtoeol();
    }
  }
  if (LINES > shown_rows) {
    attrset(A_NORMAL);
    move(shown_rows, 0);
    clrtobot();
  }
  cursor.row = std::clamp(cursor.row, 1, shown_rows);
  cursor.column = std::clamp(cursor.column, 1, shown_columns);
  full_screen.shown_cursor = cursor;
  move(cursor.row - 1, cursor.column - 1);
  curs_set(cursor.visible ? 1 : 0);
  if (redraw_all) clearok(curscr, TRUE);
  refresh();
}

void ResizeFullScreen(FullScreen& full_screen, int rows, int columns) {
  if (full_screen.screen == nullptr) return;
  resizeterm(rows, columns);
}

void SuspendFullScreen(FullScreen& full_screen) {
  if (full_screen.screen == nullptr || full_screen.suspended) return;
  endwin();
  full_screen.suspended = true;
}

void LeaveFullScreen(FullScreen& full_screen) {
  if (full_screen.screen == nullptr) return;
  if (!full_screen.suspended) {
    endwin();
    // endwin parks the cursor on the bottom row. Where no alternate screen hides the frame,
    // the cursor goes back where the program put it: at the top left of the screen that a
    // normal exit clears, so the shell's prompt follows there.
    if (!full_screen.alternate_screen && HasCapability("cup")) {
      const CursorState& cursor = full_screen.shown_cursor;
      putp(tiparm(tigetstr("cup"), cursor.row - 1, cursor.column - 1));
      std::fflush(stdout);
    }
  }
  delscreen(full_screen.screen);
  full_screen.screen = nullptr;
  full_screen.suspended = false;
}

void RingBell(FullScreen& full_screen) {
  if (full_screen.screen != nullptr && !full_screen.suspended) beep();
}

}  // namespace terminal
