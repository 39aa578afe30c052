// The codes that change the terminal's current rendition: a reset only where an attribute
// has to go (the terminal has no code to end bold or blink alone), the colours' reset (op)
// where a colour goes back to the terminal's own and no attribute goes, then the attributes and
// colours that differ, and all of it joined into one SGR code where the terminal's strings
// are SGR codes ("ESC [ 30 m ESC [ 47 m" becomes "ESC [ 30;47 m").
#pragma once

#include <string>

#include "platform/terminal/frame_composer.h"

namespace terminal {

void ChangeRendition(ShownScreen& shown, const TerminalCodes& codes, const Rendition& wanted,
                     std::string& out);

// Resets the rendition to the terminal's plain one (and its default colours).
void ResetRendition(ShownScreen& shown, const TerminalCodes& codes, std::string& out);

// The current rendition erases (and fills scrolled-in rows) with this background. Terminals
// differ in what else of the rendition an erase takes, so no attribute may be on, and where
// the terminal erases in its default colours, the colours must be the default ones too.
bool ErasesWith(const ShownScreen& shown, const TerminalCodes& codes, int background);

// What an erased or scrolled-in cell shows with the current rendition.
ScreenCell ErasedCell(const ShownScreen& shown, const TerminalCodes& codes);

// The current rendition draws this blank as it should look (asked for many cells a frame).
inline bool DrawsBlank(const ShownScreen& shown, int background) {
  return shown.rendition_known && shown.rendition.background == background &&
         !MarksBlanks(shown.rendition);
}

}  // namespace terminal
