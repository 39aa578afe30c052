// The viewer's records: Globals, the settings that live for the whole run, and ViewerState,
// the working record that ViewerMain creates and every viewer, dialog and print operation
// receives by reference. Positions are 1-based indexes into the DocumentText; line numbers
// are 1-based indexes into the LineTable.
#pragma once

#include <array>
#include <cstdint>

#include "console/console.h"
#include "console/palette.h"
#include "console/short_string.h"
#include "viewer/document_image.h"

namespace viewer {

inline constexpr int kLineTableSize = 7000;
inline constexpr int kPickTableSize = 9;
inline constexpr uint16_t kLineTableSentinel = 65520;

struct PrintSettings {
  bool ToFile = false;
  bool ScreenOnly = false;
  bool EpsonCodes = true;
  bool StyleToFile = true;
};

struct Globals {
  console::Palette Palette;
  uint8_t ScreenRows = 25;
  uint8_t AdapterClass = 1;  // 1 monochrome, 2 colour without EGA or VGA, 3 EGA or VGA
  bool ExtendedKey = false;
  uint8_t PickCount = 0;
  bool PrinterAllowed = false;
  bool FileAllowed = false;
  console::ShortString FindText;
  bool InsertMode = true;
  uint16_t EditResult = 0;
  PrintSettings Print;
};

struct ViewerState {
  ViewerState(console::Console& console_in, Globals& globals_in, DocumentImage image_in)
      : console(console_in), globals(globals_in), image(image_in) {}

  console::Console& console;
  Globals& globals;
  DocumentImage image;  // DocPtr: the document's bytes, read through TextByte

  uint16_t ResumePos = 0;
  uint16_t MatchIndex = 0;
  uint8_t PatternLen = 0;
  bool LineStarted = false;
  uint8_t SavedAttr = 0x07;
  uint16_t PageNo = 0;
  uint16_t FirstTextPos = 1;
  uint16_t Column = 1;
  uint16_t LineNo = 0;
  uint16_t BottomLine = 0;
  uint16_t ScanPos = 0;
  uint16_t LineCount = 0;
  uint16_t DrawPos = 1;
  uint16_t TextEnd = 0;
  console::ShortString ParamText;
  uint8_t LastKey = 0;
  // One spare entry beyond the numbered 1..7000, so that index 0 stays unused and the
  // sentinel after the last line always fits.
  std::array<uint16_t, kLineTableSize + 2> LineTable{};
  bool Searching = false;
  uint8_t PageLength = 66;
  std::array<uint16_t, kPickTableSize + 1> PickTable{};
};

// The byte at a 1-based DocumentText position.
inline uint8_t DocByte(const ViewerState& state, uint32_t position) {
  return TextByte(state.image, position);
}

inline int TextRows(const ViewerState& state) { return state.globals.ScreenRows - 2; }

}  // namespace viewer
