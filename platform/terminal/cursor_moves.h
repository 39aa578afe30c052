// The cheapest way to take the cursor to a cell: the absolute move, or where the cursor's
// place is known a shorter relative one (column only, carriage return, line feeds that do not
// cross the scroll region's bottom, where a line feed would scroll).
#pragma once

#include <cstddef>
#include <string>

#include "platform/terminal/frame_composer.h"

namespace terminal {

// The bytes of the move, without making it.
std::size_t MoveCost(const ShownScreen& shown, const TerminalCodes& codes, int row, int column);
// No move to the right along the row takes fewer bytes than this (0 where that is not known).
std::size_t LeastMoveRight(const TerminalCodes& codes);
void MoveCursor(ShownScreen& shown, const TerminalCodes& codes, int row, int column,
                std::string& out);

}  // namespace terminal
