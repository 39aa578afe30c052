// The character set the program speaks to the terminal in, taken from the user's locale
// settings (LC_ALL, LC_CTYPE, LANG) as terminal programs do, with two fallbacks for a
// locale that asks for UTF-8 but is not installed: first C.UTF-8, as terminal multiplexers
// do, and where even that is missing (a bare system, a chroot holding only the program) the
// program's own UTF-8 conversion (the terminal output encodes its glyphs itself), so that the
// glyphs never depend on installed locale files.
#pragma once

#include <string_view>

namespace terminal {

// Sets the locale's character type from the environment (setlocale(LC_CTYPE, "")), with the
// fallbacks above.
// Call once at start, before anything asks the locale.
void TakeUserLocale();

// True when the terminal is to get UTF-8: the locale's code set is UTF-8, or the settings
// ask for UTF-8 and the program's own conversion stands in for the missing locale.
bool SpeaksUtf8();

// Whether a locale name asks for UTF-8 ("de_DE.UTF-8", "C.utf8", "en_US.UTF-8@euro").
bool NamesUtf8(std::string_view locale_name);

}  // namespace terminal
