// The viewer's records: Globals, the settings that live for the whole run, and ViewerState,
// the working record that ViewerMain creates and every viewer, dialog and print operation
// receives by reference. Positions are 1-based indexes into the DocumentText; line numbers
// are 1-based indexes into the LineTable.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/palette.h"
#include "console/short_string.h"
#include "viewer/document_image.h"

namespace viewer {

inline constexpr int kLineTableSize = 7000;
inline constexpr int kPickTableSize = 9;
inline constexpr uint16_t kLineTableSentinel = 65520;
inline constexpr int kJumpHistorySize = 32;
inline constexpr uint8_t kDefaultPageLength = 66;  // lines of a printer's page, until asked

struct PrintSettings {
  bool ToFile = false;
  bool ScreenOnly = false;
  bool EpsonCodes = true;
  bool StyleToFile = true;
};

struct Globals {
  console::Palette Palette;     // start-up (document defaults or a scheme); fixed afterwards
  uint8_t ScreenRows = 25;      // rows of the text page: title, text rows, bottom row
  uint8_t AdapterClass = 1;     // start-up: 1 monochrome, 2 colour without EGA or VGA, 3 EGA or VGA
  bool ExtendedKey = false;     // ReadKeyEvent: the key just read was 0 and a scan code
  uint8_t PickCount = 0;        // BuildLineTable: markers in PickTable (at most 9)
  bool PrinterAllowed = false;  // BuildLineTable: the title line's kind allows printing
  bool FileAllowed = false;     // BuildLineTable: ... and export to a file
  console::ShortString FindText;  // find: the last text asked for, offered again by F
  bool InsertMode = true;         // the line editor: insert or overwrite, kept between edits
  uint16_t EditResult = 0;        // the line editor: 1 Enter, 0 Esc
  PrintSettings Print;            // the print dialog: the last job's answers, offered again
  bool LineMode = false;          // start-up: the display takes lines only (line_mode.h)
};

// The pages left by the last jumps (jump_history.h): their TopLines in a ring, newest at
// newest, count of them kept.
struct JumpHistory {
  std::array<uint16_t, kJumpHistorySize> top_lines{};
  uint8_t newest = 0;
  uint8_t count = 0;
};

// Who writes each field, and what it holds. Three of them serve more than one command, as the
// record was laid out for: LineNo, ScanPos and Column (see there).
struct ViewerState {
  ViewerState(console::Console& console_in, Globals& globals_in, DocumentImage image_in)
      : console(console_in), globals(globals_in), image(image_in) {}

  console::Console& console;
  Globals& globals;
  DocumentImage image;  // DocPtr: the document's bytes, read through TextByte

  uint16_t ResumePos = 0;     // find: R searches on after this position
  uint16_t MatchIndex = 0;    // find: pattern characters matched so far
  uint8_t PatternLen = 0;     // find: length of the pattern being searched for
  bool LineStarted = false;   // print engine: the current output line has a byte on it
  uint8_t SavedAttr = 0x07;   // start-up: CurrentAttr as found, put back at exit
  uint16_t PageNo = 0;        // print engine: the page being printed
  uint16_t FirstTextPos = 1;  // BuildLineTable: where line 1 begins
  uint16_t Column = 1;        // renderer and title line: the next screen column while drawing
  // Jumps: the line a pick led to. Find: one more than the line of the match. Print engine:
  // document lines output on the current page. Each writes it before it reads it.
  uint16_t LineNo = 0;
  // Moves and renderer: the line on the bottom text row, blank rows past the end counted.
  uint16_t BottomLine = 0;
  uint16_t ScanPos = 0;            // start-up loops and find: the position being looked at
  uint16_t LineCount = 0;          // BuildLineTable: number of document lines
  uint16_t DrawPos = 1;            // renderer: the next document byte to draw
  uint16_t TextEnd = 0;            // BuildLineTable: the last position of the text (DocLength - 1)
  console::ShortString ParamText;  // colour parameter: the command-line text while it is read
  uint8_t LastKey = 0;  // key loop: the key being handled, upper-cased; AskYesNo's answer
  // BuildLineTable: the start of each line, 1-based. One spare entry beyond the numbered
  // 1..7000, so that index 0 stays unused and the sentinel after the last line always fits.
  std::array<uint16_t, kLineTableSize + 2> LineTable{};
  bool Searching = false;  // find: the scan has not ended yet
  // Print dialog: the printer's page length, kept from job to job.
  uint8_t PageLength = kDefaultPageLength;
  // BuildLineTable: the positions of the first nine pick markers, 1-based.
  std::array<uint16_t, kPickTableSize + 1> PickTable{};
  JumpHistory Jumps;  // jumps: the pages to go back to
  // Print engine: the emphasis the printer has on, from the codes sent (print_engine.cpp).
  uint8_t PrinterEmphasis = 0;
};

// The byte at a 1-based DocumentText position.
inline uint8_t DocByte(const ViewerState& state, uint32_t position) {
  return TextByte(state.image, position);
}

// The count bytes from a 1-based position on, as DocByte reads them one by one; for positions
// from 1 to TextEnd, which lie in the text area.
inline std::string_view DocBytes(const ViewerState& state, uint32_t position, uint32_t count) {
  return {reinterpret_cast<const char*>(state.image.bytes + kDocumentTextOffset + position - 1),
          count};
}

// The text as the rules of document_bytes.h read it, and the first position past it.
inline auto TextBytes(const ViewerState& state) {
  return [&state](uint32_t position) { return DocByte(state, position); };
}
inline uint32_t PastTextEnd(const ViewerState& state) { return state.TextEnd + 1u; }

inline int TextRows(const ViewerState& state) { return state.globals.ScreenRows - 2; }

}  // namespace viewer
