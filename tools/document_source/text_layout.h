// Laying text out in source lines of a given width, for the tools that make source lines from
// an author's input (reflowed text, Markdown). Widths are the columns a line takes on the
// page: a character 1 (or its fold's length), a TAB 8, emphasis codes, anchors and pick
// targets 0. Every character carries the place in the author's input it came from.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/document_source/source_reader.h"

namespace tools {

// A source line being built: its notation text and a place for each of its characters.
struct PlacedText {
  std::string text;
  PlaceMap places;
  int columns = 0;  // what the page shows of it

  // Appends notation (one character, or a form such as {b}), each of its characters placed
  // at place, taking columns on the page.
  void Add(std::string_view notation, SourcePlace place, int width);
  void Append(const PlacedText& other);
  // The line as the reader takes it, ended at end (by default where its last character is).
  PlacedLine Finish(SourcePlace end) const;
  PlacedLine Finish() const;
};

// The columns each character of a notation line takes on the page (by the reader's own
// reading, so a brace form takes none and {{ one); fold: as --fold reads it.
std::vector<int> CharacterWidths(std::string_view line, bool fold);

// The characters of UTF-8 text as the reader counts its columns: a byte that is not part of a
// valid sequence is one.
std::vector<std::string_view> Characters(std::string_view text);
std::size_t CharacterCount(std::string_view text);

// A piece of a paragraph: a character of text, a space where a line may break, emphasis
// switched on or off, a break the author asked for, or notation taking no column.
struct LayoutPiece {
  enum class Kind : uint8_t { kText, kSpace, kStyleOn, kStyleOff, kBreak };
  Kind kind = Kind::kText;
  std::string notation;  // kText: what the line gets; kStyleOn/Off: the style's letter ("b")
  SourcePlace place;
  int width = 0;
};

// What a paragraph's lines begin with: the first line's prefix (a list marker, a quote's
// bar), then the one of every other line; both count in the width.
struct LineShape {
  PlacedText first;
  PlacedText rest;
  int width = kMaxLineColumns;
  int least_room = 10;  // the text gets this many columns past the width when a prefix is deep
};

// Fills lines with the pieces' words, as many as fit in the width, one space between words.
// A word wider than a whole line is broken where the line ends. Emphasis still on at a line's
// end is switched off there and on again on the next line, since the page starts every row
// at its top in the text colour; after a style goes off, the one still on around it is
// switched on again, as the page knows only one emphasis at a time.
// Each line ends at the place of its last character.
std::vector<PlacedText> FillLines(std::span<const LayoutPiece> pieces, const LineShape& shape);

}  // namespace tools
