// A terminal screen drawn as an SVG picture: every cell with its glyph and PC colours, so the
// README can show the program's real first screen. Colours are the VGA text palette.
#pragma once

#include <string>

#include "tests/e2e/pty_session.h"

namespace e2e {

std::string ScreenPicture(const PtySession& session, int columns);

}  // namespace e2e
