// The author's source carried at the end of a copy's file, after everything the program
// loads: the block holds the document's bytes only, and anchor names or the author's choice
// of spelling would be lost without it. Layout: the source (UTF-8), its length as 8 bytes
// little-endian, then kStoredSourceMagic. The loader never maps bytes past the program's
// segments, so the trailer changes nothing when the copy runs; stripping the file drops it.
// A source read in another form than the notation as it stands (source_form.h) has its form's
// words after it: the source, the words (ASCII), the source's length as 8 bytes and the
// words' as 2, little-endian, then kStoredFormMagic.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/document_source/document_text.h"

namespace tools {

inline constexpr std::string_view kStoredSourceMagic = "\nNOLVEX-SOURCE1\n";
inline constexpr std::string_view kStoredFormMagic = "\nNOLVEX-SOURCE2\n";

struct SplitFile {
  std::string_view program;                // the file without the trailer
  std::optional<std::string_view> source;  // the stored source, when there is a trailer
  std::string_view form_words;             // how it is read; empty: the notation as it stands
};

SplitFile SplitStoredSource(std::string_view file);

// What follows the source at the end of the file: its form's words, if any, its length and
// the magic.
std::string StoredSourceTrailer(std::string_view source, std::string_view form_words = {});

// The source with its colour settings made to say colours: settings that already say so stay
// as written, others are changed in place or added at the end of the header. Everything
// else, the line ends included, stays as it was.
std::string WithColourSettings(std::string_view source, const ColourDefaults& colours);

}  // namespace tools
