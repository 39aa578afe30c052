// Rendition changes. Colours come from setaf and setab, attributes from bold, blink, smul and
// rev, the line-drawing set from smacs and rmacs; sgr0 (and op, for terminals whose sgr0
// leaves the colours) is the only way back to the plain rendition.
#include "platform/terminal/rendition_codes.h"

#include <array>
#include <cstring>

namespace terminal {
namespace {

// Joins adjacent "ESC [ params m" codes from start on into one. An empty parameter list is
// the reset, written as 0 once joined.
void JoinSgrCodes(std::string& out, std::size_t start) {
  std::array<char, 256> joined;
  std::size_t length = 0;
  bool after_sgr = false;  // joined ends in an SGR code, its "m" not yet written
  std::size_t i = start;
  auto put = [&](char c) {
    if (length < joined.size()) joined[length++] = c;
  };
  while (i < out.size()) {
    std::size_t end = i + 2;
    if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
      while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) ++end;
    }
    if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[' && end < out.size() &&
        out[end] == 'm') {
      if (after_sgr) {
        put(';');
      } else {
        put('\x1b');
        put('[');
      }
      if (end == i + 2) {
        put('0');
      } else {
        for (std::size_t p = i + 2; p < end; ++p) put(out[p]);
      }
      after_sgr = true;
      i = end + 1;
      continue;
    }
    if (after_sgr) put('m');
    after_sgr = false;
    put(out[i++]);
  }
  if (after_sgr) put('m');
  if (length == joined.size()) return;  // too long to join here: left as it was
  out.resize(start);
  out.append(joined.data(), length);
}

}  // namespace

void ResetRendition(ShownScreen& shown, const TerminalCodes& codes, std::string& out) {
  const bool line_drawing = !shown.rendition_known || (shown.rendition.flags & kLineDrawing) != 0;
  if (line_drawing && codes.sgr0.find(codes.rmacs) == std::string::npos) out += codes.rmacs;
  out += codes.sgr0;
  const bool coloured =
      !shown.rendition_known || shown.rendition.foreground >= 0 || shown.rendition.background >= 0;
  if (coloured) out += codes.op;
  shown.rendition = Rendition{};
  shown.rendition_known = true;
}

void ChangeRendition(ShownScreen& shown, const TerminalCodes& codes, const Rendition& wanted,
                     std::string& out) {
  if (shown.rendition_known && shown.rendition == wanted) return;
  const std::size_t start = out.size();
  const Rendition& now = shown.rendition;
  const bool to_default_colour = (wanted.foreground < 0 && now.foreground >= 0) ||
                                 (wanted.background < 0 && now.background >= 0);
  if (!shown.rendition_known || (now.flags & kAttributes & ~wanted.flags) != 0 ||
      (to_default_colour && codes.op.empty())) {
    ResetRendition(shown, codes, out);
  } else if (to_default_colour) {
    // Both colours go back to the terminal's own; the one wanted otherwise is set again below.
    out += codes.op;
    shown.rendition.foreground = shown.rendition.background = -1;
  }
  const uint8_t added = wanted.flags & ~now.flags;
  if (added & kBold) out += codes.bold;
  if (added & kBlink) out += codes.blink;
  if (added & kUnderline) out += codes.smul;
  if (added & kReverse) out += codes.rev;
  if (wanted.foreground >= 0 && wanted.foreground != now.foreground)
    codes.setaf.AppendTo(out, wanted.foreground);
  if (wanted.background >= 0 && wanted.background != now.background)
    codes.setab.AppendTo(out, wanted.background);
  if ((wanted.flags ^ now.flags) & kLineDrawing)
    out += (wanted.flags & kLineDrawing) ? codes.smacs : codes.rmacs;
  JoinSgrCodes(out, start);
  shown.rendition = wanted;
}

bool ErasesWith(const ShownScreen& shown, const TerminalCodes& codes, int background) {
  return DrawsBlank(shown, background) && (codes.back_colour_erase || background < 0);
}

ScreenCell ErasedCell(const ShownScreen& shown, const TerminalCodes& codes) {
  if (!codes.back_colour_erase) return ScreenCell{};
  if (!shown.rendition_known) return ScreenCell{kUnknownGlyph, {}};
  return ScreenCell{U' ', shown.rendition};
}

}  // namespace terminal
