// Windows speaks UTF-16: its command line, file names and environment. The program inside
// speaks UTF-8 (the command line, the text answers) and code page 437 (the names the reader
// types in the print dialog). Pure; the one UTF-8 encoder and decoder do the UTF-8 side.
#pragma once

#include <string>
#include <string_view>

namespace windows {

// Unpaired surrogates, which a Windows name may hold, become U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);

// Each byte or UTF-8 sequence that names no character becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);

// A name typed on the PC's keyboard, byte by byte in code page 437, as the name Windows
// gives the file: "R\x82sum\x82" is "Résumé".
std::u16string Utf16FromCp437(std::string_view bytes);

}  // namespace windows
