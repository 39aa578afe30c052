// One line of the source read into document bytes: its characters (code page 437, folded on
// request) and its notation. An error is noted and the reading goes on, with '?' standing in
// for a character that has no byte so that the columns stay right, so one reading finds every
// error of the line. A line that a tool made from the author's input (Markdown, reflowed text)
// comes with a place map: the place in that input of each of its characters, so that every
// diagnostic names the author's own line and column. Used by the source reader and the
// layout of reflowed text only.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/document_source/diagnostics.h"

namespace tools {

struct SourcePlace {
  int line = 0;
  int column = 0;
};

// A pick target naming an anchor: its digits go before byte `at` of the line once every
// anchor is known.
struct AnchorHole {
  std::size_t at = 0;
  std::string_view anchor;
};

struct LineBytes {
  std::string bytes;
  std::vector<SourcePlace> places;  // one per byte
  std::vector<AnchorHole> holes;
  SourcePlace end;       // where the line ends
  bool widened = false;  // --fold wrote a character as more than one (… as ...)
};

struct AnchorUse {
  std::string_view anchor;
  SourcePlace place;
};

// What the lines of one source share while it is read.
struct LineContext {
  bool fold = false;
  DiagnosticList* errors = nullptr;
  std::size_t folded = 0;  // characters folded so far
  Diagnostic first_fold;   // where the first was, and what it became
  std::map<std::string_view, std::pair<std::size_t, SourcePlace>>
      anchors;  // name: document line, place
  std::vector<AnchorUse> anchor_uses;
};

Diagnostic DiagnosticAt(SourcePlace place, std::string message);

// A name an anchor may have: letters, digits, '_', '-' and '.'.
bool IsAnchorName(std::string_view name);

// The place of the character in column column (from 1) of a line: {line, column} itself, or
// what the line's place map says (one entry a character, then one for the line's end).
using PlaceMap = std::vector<SourcePlace>;
SourcePlace MappedPlace(int line, int column, const PlaceMap* map);

// A document line: characters and the whole notation. Anchors it defines are entered with
// document line document_line.
LineBytes ReadBodyLine(std::string_view text, int source_line, std::size_t document_line,
                       LineContext& context, const PlaceMap* map = nullptr);

// The title's text from start_column on: characters, {{, {} and escapes; the title row shows
// no emphasis.
LineBytes ReadTitleText(std::string_view text, int source_line, int start_column,
                        LineContext& context, const PlaceMap* map = nullptr);

}  // namespace tools
