// What a printer's state in the Windows spooler means to the program: the status byte the
// PC's printer service would give for it. Pure.
#pragma once

#include <cstdint>

namespace windows {

// The spooler's printer status bits (PRINTER_INFO_2's Status) that keep a job from printing.
inline constexpr uint32_t kSpoolerError = 0x00000002, kSpoolerPaperJam = 0x00000008,
                          kSpoolerPaperOut = 0x00000010, kSpoolerPaperProblem = 0x00000040,
                          kSpoolerOffline = 0x00000080, kSpoolerNotAvailable = 0x00001000,
                          kSpoolerNoToner = 0x00040000, kSpoolerUserIntervention = 0x00100000,
                          kSpoolerDoorOpen = 0x00400000;

// Out of paper and offline answer as a port would; the other faults as a device that cannot be
// used. A paused printer is ready: the spooler keeps the job until it goes on.
uint8_t PcStatusFromSpoolerStatus(uint32_t status);

}  // namespace windows
