// Writing to the terminal at standard output: the full screen's frames and the line mode's
// text go out through the one loop, which waits where the terminal takes nothing for now.
#pragma once

#include <string>

namespace terminal {

// Writes all the bytes, or as many as a terminal that has gone away takes (the reader's side
// finds out), and clears them.
void WriteToTerminal(std::string& bytes);

}  // namespace terminal
