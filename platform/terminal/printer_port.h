// The printer port "LPT1" on this system: the NOLVEX_PRINTER setting resolved, at the moment
// of use, to a device, a file or a spooler command, and the status byte the PC's printer
// service would give for it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/printer_setting.h"

namespace terminal {

struct PrinterDestination {
  PrinterRoute route = PrinterRoute::kNone;  // kPath, kCommand or kNone
  std::string target;
};

// kSystemDefault becomes the spooler "lp" when it is installed and its scheduler runs with a
// default destination, else /dev/lp0 when it exists and can be written, else no printer.
PrinterDestination ResolvePrinter(const PrinterSetting& setting);

// A device answers its real status (LPGETSTATUS); a device without that call, a file that
// can be written and a command that can be started are ready; nothing is absent.
uint8_t QueryPrinterStatus(const PrinterDestination& destination);

}  // namespace terminal
