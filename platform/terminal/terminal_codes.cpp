// Terminfo lookups. The entry is loaded, copied into plain strings and freed again, so that
// nothing of curses stays in memory while the program runs.
#include "platform/terminal/terminal_codes.h"

#include <ncursesw/term.h>

#include <unistd.h>
#include <charconv>

#include "platform/terminal/terminal_entry.h"

namespace terminal {
namespace {

// Copies a terminfo string without its "$<...>" groups, so that "ESC [ H $<5>" written without
// spaces comes out as "ESC [ H". An absent and a cancelled capability both give an empty string,
// which the rest of the code reads as "the terminal lacks it".
std::string WithoutPadding(const char* capability) {
  std::string text;
  // (char*)-1 is how terminfo says "cancelled": compared, never followed.
  if (capability == nullptr ||
      capability == reinterpret_cast<const char*>(-1))  // NOLINT(performance-no-int-to-ptr)
    return text;
  for (const char* p = capability; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = p;
      while (*end != '\0' && *end != '>') ++end;
      // The loop's own ++p then steps over the '>'. A "$<" that is never closed is no padding: p
      // has not moved, and the '$' is copied as ordinary text.
      if (*end == '>') {
        p = end;
        continue;
      }
    }
    text += *p;
  }
  return text;
}

// tigetflag gives 0 for an absent flag and -1 for a name that is no boolean capability; both count
// as false.
bool Flag(const char* name) { return tigetflag(name) > 0; }

}  // namespace

// Needs a current terminal set up in terminfo. Assigning to a ParameterCode member (cup, hpa, cuf,
// setaf, setab, csr, ech) runs its constructor, so the probing of those strings happens here,
// once, and not while frames are written.
void CopyTerminalCodes(TerminalCodes& codes) {
  codes.cup = Capability("cup");
  codes.hpa = Capability("hpa");
  codes.cuf = Capability("cuf");
  codes.cud1 = Capability("cud1");
  codes.cuu1 = Capability("cuu1");
  codes.cub1 = Capability("cub1");
  codes.cr = Capability("cr");
  codes.civis = Capability("civis");
  codes.cnorm = Capability("cnorm");
  codes.sgr0 = Capability("sgr0");
  codes.bold = Capability("bold");
  codes.blink = Capability("blink");
  codes.smul = Capability("smul");
  codes.rev = Capability("rev");
  codes.setaf = Capability("setaf");
  codes.setab = Capability("setab");
  codes.op = Capability("op");
  codes.smacs = Capability("smacs");
  codes.rmacs = Capability("rmacs");
  codes.enacs = Capability("enacs");
  codes.csr = Capability("csr");
  codes.ind = Capability("ind");
  codes.ri = Capability("ri");
  codes.el = Capability("el");
  codes.ech = Capability("ech");
  codes.clear = Capability("clear");
  codes.smcup = Capability("smcup");
  codes.rmcup = Capability("rmcup");
  codes.bel = Capability("bel");
  codes.rmam = Capability("rmam");
  codes.smam = Capability("smam");
  codes.wraps_at_margin = Flag("am");
  codes.wrap_waits = Flag("xenl");
  codes.back_colour_erase = Flag("bce");
  codes.move_in_standout = Flag("msgr");
  codes.reports_mouse = !Capability("kmous").empty();
  codes.line_drawing.fill(0);
  const std::string pairs = Capability("acsc");
  // acsc is a run of pairs, the VT100 letter and then the terminal's own character: "qAxB" would
  // set 'q' to A and 'x' to B. The bound i + 1 leaves out an odd last byte, and letters of 128 or
  // more have no place in the table.
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const auto letter = static_cast<unsigned char>(pairs[i]);
    if (letter < codes.line_drawing.size()) codes.line_drawing[letter] = pairs[i + 1];
  }
}

std::string Capability(const char* name) { return WithoutPadding(tigetstr(name)); }

// When the type is not found, codes is left as it was. The entry can be freed after the copy
// because codes holds strings of its own.
bool ReadTerminalCodesFor(const char* term, TerminalCodes& codes) {
  if (!SetUpTerminalEntry(term)) return false;
  CopyTerminalCodes(codes);
  del_curterm(cur_term);
  return true;
}

std::string Expand(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  return WithoutPadding(tiparm(capability.c_str(), first, second));
}

// Expands the text with two conspicuous numbers, 4711 and 8123, and looks for them in the result
// under each combination of count, offset and order until one holds. Where none does, decimal_
// stays false, and the expansions of 0 to 15 are kept instead.
ParameterCode::ParameterCode(std::string text) : text_(std::move(text)) {
  if (text_.empty()) return;
  const std::string sample = terminal::Expand(text_, kProbe[0], kProbe[1]);
  for (int parameters = 2; parameters >= 1 && !decimal_; --parameters) {
    for (int first_offset = 0; first_offset <= 1 && !decimal_; ++first_offset) {
      for (int second_offset = 0; second_offset <= 1 && !decimal_; ++second_offset) {
        decimal_ = TryDecimal(sample, parameters, first_offset, second_offset, false) ||
                   TryDecimal(sample, parameters, first_offset, second_offset, true);
      }
    }
  }
  if (decimal_) return;
  for (int value = 0; value < kKeptValues; ++value)
    kept_[static_cast<std::size_t>(value)] = terminal::Expand(text_, value, 0);
}

std::string ParameterCode::Decimal(int first, int second) const {
  std::string text;
  AppendDecimal(text, first, second);
  return text;
}

void ParameterCode::AppendDecimal(std::string& out, int first, int second) const {
  auto append_number = [&out](int value) {
    char digits[16];
    auto* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
  };
  // Each offset belongs to its parameter, not to its place in the text, so it is added before the
  // swap. For a cup of "ESC [ %i%p1%d;%p2%dH" the parts are "ESC [", ";" and "H" and both offsets
  // are 1: row 4, column 9 becomes 5;10 between them.
  int values[2] = {first + offsets_[0], second + offsets_[1]};
  if (swapped_) std::swap(values[0], values[1]);
  out += parts_[0];
  append_number(values[0]);
  out += parts_[1];
  if (parameters_ == 2) {
    append_number(values[1]);
    out += parts_[2];
  }
}

void ParameterCode::AppendTo(std::string& out, int first, int second) const {
  if (text_.empty()) return;
  if (decimal_) {
    AppendDecimal(out, first, second);
  } else if (second == 0 && first >= 0 && first < kKeptValues) {
    out += kept_[static_cast<std::size_t>(first)];
  } else {
    out += terminal::Expand(text_, first, second);
  }
}

// Takes the same cases as AppendTo after its decimal one; the two must stay in step, or the size
// told would differ from what is written.
std::size_t ParameterCode::OtherSize(int first, int second) const {
  if (text_.empty()) return 0;
  if (second == 0 && first >= 0 && first < kKeptValues)
    return kept_[static_cast<std::size_t>(first)].size();
  return terminal::Expand(text_, first, second).size();
}

// DecimalDigits for numbers of three digits or more, or below nought.
std::size_t ManyDecimalDigits(int value) {
  // A negative number starts at 2, for its sign and first digit: -123 is divided twice and gives
  // 4.
  std::size_t count = value < 0 ? 2 : 1;
  for (value = value < 0 ? -value : value; value >= 10; value /= 10) ++count;
  return count;
}

// Takes the texts around the parameters from one expansion, then holds them to the
// interpreter's expansions of values of every length the codes are used with.
bool ParameterCode::TryDecimal(const std::string& sample, int parameters, int first_offset,
                               int second_offset, bool swapped) {
  // With one parameter, a swap or a second offset would only repeat an attempt already covered.
  if (parameters == 1 && (swapped || second_offset != 0)) return false;
  std::string values[2] = {std::to_string(kProbe[0] + first_offset),
                           std::to_string(kProbe[1] + second_offset)};
  if (swapped) std::swap(values[0], values[1]);
  const std::size_t first_at = sample.find(values[0]);
  if (first_at == std::string::npos) return false;
  parts_[0] = sample.substr(0, first_at);
  const std::size_t after_first = first_at + values[0].size();
  if (parameters == 2) {
    // Searched for only behind the first number, so a code that puts its second parameter first
    // fails here unless swapped is set.
    const std::size_t second_at = sample.find(values[1], after_first);
    if (second_at == std::string::npos) return false;
    parts_[1] = sample.substr(after_first, second_at - after_first);
    parts_[2] = sample.substr(second_at + values[1].size());
  } else {
    parts_[1] = sample.substr(after_first);
    parts_[2].clear();
  }
  // Decimal reads these members, so they are set before the checks. A failed attempt leaves them
  // behind, which does no harm: the next attempt sets them again, and they are not read while
  // decimal_ is false.
  parameters_ = parameters;
  offsets_ = {first_offset, second_offset};
  swapped_ = swapped;
  constexpr int kChecks[][2] = {{0, 0},    {1, 2},   {8, 9},      {9, 10},       {15, 99},
                                {99, 100}, {254, 7}, {999, 1000}, {32766, 32766}};
  for (const auto& check : kChecks) {
    // One probe cannot show a condition inside the code. A setaf that gives "ESC [ 3 n m" below 8
    // and "ESC [ 38;5; n m" for high numbers looks decimal at 4711, but at 0 the parts give 38;5;0
    // where terminfo gives 30, and the attempt is refused.
    if (Decimal(check[0], check[1]) != terminal::Expand(text_, check[0], check[1])) return false;
  }
  fixed_size_ = parts_[0].size() + parts_[1].size() + parts_[2].size();
  const bool csi_pair = parameters == 2 && !swapped && first_offset == 1 && second_offset == 1 &&
                        parts_[0] == "\x1b[" && parts_[1] == ";" && parts_[2].size() == 1;
  csi_pair_final_ = csi_pair ? parts_[2][0] : '\0';
  return true;
}

std::string ParameterCode::Expand(int first, int second) const {
  if (text_.empty()) return {};
  if (decimal_) return Decimal(first, second);
  if (second == 0 && first >= 0 && first < kKeptValues)
    return kept_[static_cast<std::size_t>(first)];
  return terminal::Expand(text_, first, second);
}

}  // namespace terminal
