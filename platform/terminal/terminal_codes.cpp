// Terminfo lookups. The entry is loaded, copied into plain strings and freed again, so that
// nothing of curses stays in memory while the program runs.
#include "platform/terminal/terminal_codes.h"

#include <fcntl.h>
#include <ncursesw/term.h>
#include <unistd.h>

#include <cstdio>

namespace terminal {
namespace {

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

bool Flag(const char* name) { return tigetflag(name) > 0; }

void CopyCodes(TerminalCodes& codes) {
  codes.cup = Capability("cup");
  codes.hpa = Capability("hpa");
  codes.cuf = Capability("cuf");
  codes.cud1 = Capability("cud1");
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
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const auto letter = static_cast<unsigned char>(pairs[i]);
    if (letter < codes.line_drawing.size()) codes.line_drawing[letter] = pairs[i + 1];
  }
}

}  // namespace

std::string Capability(const char* name) { return WithoutPadding(tigetstr(name)); }

bool SetUpTerminfo(const char* term) {
  // The library prints its warnings on the standard error itself, whatever the caller asks:
  // the descriptor points at /dev/null meanwhile.
  std::fflush(stderr);
  const int kept = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const bool silenced = kept >= 0 && null >= 0 && dup2(null, STDERR_FILENO) >= 0;
  int error = 0;
  const bool found = setupterm(term, STDOUT_FILENO, &error) == 0;  // 0 is OK: the entry was found
  if (silenced) dup2(kept, STDERR_FILENO);
  if (null >= 0) close(null);
  if (kept >= 0) close(kept);
  return found;
}

bool ReadTerminalCodesFor(const char* term, TerminalCodes& codes) {
  if (!SetUpTerminfo(term)) return false;
  CopyCodes(codes);
  del_curterm(cur_term);
  return true;
}

bool ReadTerminalCodes(TerminalCodes& codes) { return ReadTerminalCodesFor(nullptr, codes); }

std::string Expand(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  return WithoutPadding(tiparm(capability.c_str(), first, second));
}

}  // namespace terminal
