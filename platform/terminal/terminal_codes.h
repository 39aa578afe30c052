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

std::size_t ManyDecimalDigits(int value);

// The digits of the number in decimal, with its sign below nought.
inline std::size_t DecimalDigits(int value) {
  if (value >= 0 && value < 10) return 1;
  if (value >= 10 && value < 100) return 2;
  return ManyDecimalDigits(value);
}

// A parameterised string capability, made ready to be filled in many times a frame: where
// its expansion is its parameters in decimal between fixed texts (as "ESC [ %i%p1%d;%p2%dH"
// is, for every value tried), it is filled in without terminfo's interpreter; the expansions
// of the first values (the colours) are kept.
class ParameterCode {
 public:
  ParameterCode() = default;
  ParameterCode(std::string text);  // NOLINT(google-explicit-constructor): read as a string

  bool empty() const { return text_.empty(); }
  const std::string& text() const { return text_; }
  std::string Expand(int first, int second) const;
  // The expansion appended to out; its size, without making it (asked many times a frame, so
  // a decimal code's size is its fixed texts', found once, and its numbers' digits).
  void AppendTo(std::string& out, int first, int second = 0) const;
  std::size_t Size(int first, int second = 0) const {
    if (!decimal_) return OtherSize(first, second);
    const std::size_t size = fixed_size_ + DecimalDigits(first + offsets_[0]);
    return parameters_ == 2 ? size + DecimalDigits(second + offsets_[1]) : size;
  }
  // No expansion is shorter than this (0 where that is not known, the code not decimal).
  std::size_t LeastSize() const {
    return decimal_ ? fixed_size_ + static_cast<std::size_t>(parameters_) : 0;
  }
  // The code is the control sequence "ESC [ first ; second final" with both parameters
  // counted from one, whose parameters default to one where left out.
  bool IsCsiPair(char final) const { return csi_pair_final_ != '\0' && csi_pair_final_ == final; }

 private:
  static constexpr int kKeptValues = 16;
  static constexpr int kProbe[2] = {4711, 8123};
  std::string text_;
  bool decimal_ = false;
  std::array<std::string, 3> parts_;           // before, between and after the parameters
  std::array<int, 2> offsets_{};               // added to the parameters (%i adds one)
  int parameters_ = 0;                         // in the expansion: 1 or 2
  bool swapped_ = false;                       // the second parameter comes first
  std::array<std::string, kKeptValues> kept_;  // where not decimal
  std::size_t fixed_size_ = 0;                 // of parts_, where decimal
  char csi_pair_final_ = '\0';                 // the final of a CSI pair (IsCsiPair), else 0

  bool TryDecimal(const std::string& sample, int parameters, int first_offset, int second_offset,
                  bool swapped);
  std::string Decimal(int first, int second) const;
  std::size_t OtherSize(int first, int second) const;
  void AppendDecimal(std::string& out, int first, int second) const;
};

struct TerminalCodes {
  // Cursor.
  ParameterCode cup, hpa, cuf;
  std::string cud1, cuu1, cub1, cr, civis, cnorm;
  // Renditions.
  std::string sgr0, bold, blink, smul, rev;
  ParameterCode setaf, setab;
  std::string op, smacs, rmacs, enacs;
  // Scrolling, erasing, the rest.
  ParameterCode csr, ech;
  std::string ind, ri, el, clear, smcup, rmcup, bel, rmam, smam;
  bool wraps_at_margin = false;    // writing the last column wraps
  bool wrap_waits = false;         // ... only at the next character, so the last cell is safe
  bool back_colour_erase = false;  // erased and scrolled-in cells take the current background
  bool move_in_standout = false;   // the cursor may move while an attribute is on
  bool reports_mouse = false;      // kmous: terminfo knows a mouse for the terminal
  // The terminal's character for each VT100 line-drawing letter, 0 where it has none.
  std::array<char, 128> line_drawing{};
};

// The codes of the terminal set up in terminfo.
void CopyTerminalCodes(TerminalCodes& codes);
// Reads the codes of a named terminal type (false when terminfo does not know it).
bool ReadTerminalCodesFor(const char* term, TerminalCodes& codes);

// A string capability of the terminal set up in terminfo, without padding; empty where the
// terminal lacks it (terminfo's "absent" and "cancelled" alike).
std::string Capability(const char* name);

// A parameterised string with its parameters filled in (cup, csr, setaf...).
std::string Expand(const std::string& capability, int first, int second = 0);
inline std::string Expand(const ParameterCode& code, int first, int second = 0) {
  return code.Expand(first, second);
}

}  // namespace terminal
