// How long a lone Esc waits for the rest of a key sequence before it counts as the Esc key.
#pragma once

namespace terminal {

// The wait set by ESCDELAY (milliseconds), read as curses programs read it: a whole number
// as C writes it (decimal, 0x hex, 0 octal) and nothing else; the default when the setting is
// missing, negative, too large or not a number.
long EscWaitFromSetting(const char* setting);

}  // namespace terminal
