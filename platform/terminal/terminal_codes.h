// The control strings of the terminal in use, read once from terminfo when the full-screen
// mode begins: what the frame writer needs to place the cursor, set renditions, scroll a
// block of rows and erase. An empty string is a capability the terminal lacks. Padding
// ("$<5>") is left out: it served terminals on slow serial lines, and a plain write cannot
// carry it.
//
// Convention: rows and columns from 0, as terminfo counts them.
#pragma once

#include <array>
#include <string>

namespace terminal {

struct TerminalCodes {
  // Cursor.
  std::string cup, hpa, cuf, cud1, cr, civis, cnorm;
  // Renditions.
  std::string sgr0, bold, blink, smul, rev, setaf, setab, op, smacs, rmacs, enacs;
  // Scrolling, erasing, the rest.
  std::string csr, ind, ri, el, clear, smcup, rmcup, bel, rmam, smam;
  bool wraps_at_margin = false;    // writing the last column wraps
  bool wrap_waits = false;         // ... only at the next character, so the last cell is safe
  bool back_colour_erase = false;  // erased and scrolled-in cells take the current background
  bool move_in_standout = false;   // the cursor may move while an attribute is on
  bool reports_mouse = false;      // kmous: terminfo knows a mouse for the terminal
  // The terminal's character for each VT100 line-drawing letter, 0 where it has none.
  std::array<char, 128> line_drawing{};
};

// Reads the codes of $TERM (false when terminfo does not know it).
bool ReadTerminalCodes(TerminalCodes& codes);
// The same for a named terminal type, for the tests.
bool ReadTerminalCodesFor(const char* term, TerminalCodes& codes);

// Sets up terminfo for a terminal type ($TERM for nullptr); false when its entry is missing
// or cannot be read. Silent: terminfo's own warnings (a damaged entry's "corrupt data found")
// never reach the standard error, where the program says in its own words what went wrong.
bool SetUpTerminfo(const char* term);

// A string capability of the terminal set up in terminfo, without padding; empty where the
// terminal lacks it (terminfo's "absent" and "cancelled" alike).
std::string Capability(const char* name);

// A parameterised string with its parameters filled in (cup, csr, setaf...).
std::string Expand(const std::string& capability, int first, int second = 0);

}  // namespace terminal
