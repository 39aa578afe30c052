// The print command: the dialog on the bottom row that chooses the destination, the range and
// the options and opens the output, followed by the output phase of the print engine.
#pragma once

#include <cstdint>

#include "platform/machine.h"
#include "viewer/viewer_state.h"

namespace print {

// Bits of the parallel port's status byte that readiness depends on, and the values they
// must have: not busy and selected, with neither out of paper nor an I/O error.
inline constexpr uint8_t kPrinterStatusMask = 0xB8;
inline constexpr uint8_t kPrinterReadyBits = 0x90;

// Called from the key loop on P when the document allows printing or a file. Every question
// and field is on the bottom row; the key loop redraws the status line afterwards.
void PrintJob(viewer::ViewerState& state);

// True when the first parallel port reports a printer that can take data.
bool PrinterReady(platform::Machine& machine);

}  // namespace print
