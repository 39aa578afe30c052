#include "platform/windows/spooler_status.h"

#include "platform/pc_answers.h"

namespace windows {
namespace {

// The PC's status bits: not busy, out of paper.
constexpr uint8_t kNotBusy = 0x80, kOutOfPaper = 0x20;

}  // namespace

uint8_t PcStatusFromSpoolerStatus(uint32_t status) {
  if (status & kSpoolerPaperOut) return platform::kPrinterReady | kOutOfPaper;
  if (status & (kSpoolerOffline | kSpoolerNotAvailable)) return kNotBusy;  // not selected
  if (status & (kSpoolerError | kSpoolerPaperJam | kSpoolerPaperProblem | kSpoolerNoToner |
                kSpoolerUserIntervention | kSpoolerDoorOpen)) {
    return platform::kPrinterFailed;
  }
  return platform::kPrinterReady;
}

}  // namespace windows
