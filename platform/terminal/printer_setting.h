// Where "LPT1" leads, as the NOLVEX_PRINTER setting says, and the PC printer status byte.
// Pure: no file is looked at here.
//
// The setting: "|command" pipes the printer's bytes to a command run by /bin/sh -c; any other
// text is a path, a printer device (a parallel port such as /dev/lp0 or /dev/usb/lp0) or a
// file. Unset or empty: the system's spooler where one runs, else /dev/lp0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace terminal {

enum class PrinterRoute : uint8_t {
  kSystemDefault,  // no setting: the spooler, else /dev/lp0, else no printer
  kPath,           // a device or a file
  kCommand,        // a spooler command
  kNone,           // a setting that names nothing ("|" alone)
};

struct PrinterSetting {
  PrinterRoute route = PrinterRoute::kSystemDefault;
  std::string target;  // the path or the command
};

// value: the setting's text, or null when it is not set.
PrinterSetting ParsePrinterSetting(const char* value);

// The Linux printer driver's LPGETSTATUS answer (the port's status register, whose error
// line is active low) as the PC's status byte.
uint8_t PcStatusFromPortStatus(int port_status);

// lpstat -r -d's answer, read in the C locale: whether the scheduler runs and names a default
// destination. Without one, lp refuses every job, and the bytes would be lost unseen.
bool SpoolerCanPrint(std::string_view lpstat_output);

// The program a command line starts, for the test that it can be started: its first word, or
// empty when the shell must judge (quotes, expansions, assignments, redirections first).
std::string CommandProgram(std::string_view command);

}  // namespace terminal
