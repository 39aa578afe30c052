// The output phase of a print job: the chosen range of the DocumentText, byte by byte, to the
// open output channel. On the printer: page headers, form feeds and Epson ESC/P sequences for
// the style codes, the document's control bytes as plain stand-ins, and the printer left
// plain at the top of a sheet; to a file: the bytes as they stand with CR LF line ends.
// Positions are 1-based.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "print/output_channel.h"
#include "viewer/viewer_state.h"

namespace print {

// What the dialog hands to the output phase.
struct PrintRange {
  uint16_t RangeStart = 1;
  uint16_t RangeEnd = 0;  // inclusive
  bool PauseEachPage = false;
};

// A stored printer sequence, sent after ESC (27).
using EpsonSequence = std::string_view;

// The sequence for the style codes 3, 4, 5 and 6; none for any other byte.
std::optional<EpsonSequence> EpsonSequenceFor(uint8_t style_code);

// Writes ESC and the sequence when EpsonCodes is set; nothing otherwise.
void SendEpsonSequence(viewer::ViewerState& state, OutputChannel& channel, EpsonSequence sequence);

// Writes the translation of one document byte and returns IoFailed: whether a write made for
// this byte failed (false when nothing was written).
bool PrintChar(viewer::ViewerState& state, OutputChannel& channel, uint8_t byte);

// PageNo right-aligned in 73 columns, ".", a line end, then 5 more line ends.
void PrintPageHeader(viewer::ViewerState& state, OutputChannel& channel);

// Runs the output phase on an open channel and closes it on every way out: end of range, Esc,
// No to "Continue with next page", a failed file write. Sets PageNo, LineNo and LineStarted.
void RunOutputPhase(viewer::ViewerState& state, OutputChannel& channel, const PrintRange& range);

}  // namespace print
