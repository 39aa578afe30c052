// NOLVEX_PRINTER parsing and the printer status translation.
#include "platform/terminal/printer_setting.h"

namespace terminal {

PrinterSetting ParsePrinterSetting(const char* value) {
  if (value == nullptr || value[0] == '\0') return {};
  const std::string_view text(value);
  // The bar counts only as the very first character: " |lp" is taken as a path.
  if (text[0] != '|') return {PrinterRoute::kPath, std::string(text)};
  std::size_t start = 1;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  // A bar with nothing but blanks after it means no printer, so ResolvePrinter does not fall back
  // to the spooler.
  if (start == text.size()) return {PrinterRoute::kNone, {}};
  return {PrinterRoute::kCommand, std::string(text.substr(start))};
}

uint8_t PcStatusFromPortStatus(int port_status) {
  const auto status = static_cast<uint8_t>(port_status);
  // Bit 3 is inverted and the low three bits are dropped: 0xDF gives 0xD0, 0xD7 gives 0xD8.
  const uint8_t error = (status & 0x08) ? 0x00 : 0x08;
  return static_cast<uint8_t>((status & 0xF0) | error);
}

// An empty answer, as after a failed fork or a silent lpstat, fails both searches, and
// ResolvePrinter goes on to /dev/lp0.
bool SpoolerCanPrint(std::string_view lpstat_output) {
  // "no system default destination" holds the words too, but not the colon.
  return lpstat_output.find("scheduler is running") != std::string_view::npos &&
         lpstat_output.find("system default destination: ") != std::string_view::npos;
}

std::string CommandProgram(std::string_view command) {
  std::size_t start = 0;
  while (start < command.size() && (command[start] == ' ' || command[start] == '\t')) ++start;
  std::size_t end = start;
  while (end < command.size() && command[end] != ' ' && command[end] != '\t') ++end;
  const std::string_view word = command.substr(start, end - start);
  // An empty result makes QueryPrinterStatus skip the PATH lookup and answer ready.
  if (word.find_first_of("'\"\\$`=<>(){};&|*?[~!#") != std::string_view::npos) return {};
  static constexpr std::string_view kShellWords[] = {
      "exec", "eval", "command", "if",   "while", "until", "for", "case",
      "cd",   "set",  "export",  "exit", "true",  "false", ":",   "."};
  for (std::string_view shell_word : kShellWords) {
    // Shell keywords and builtins may have no file in PATH, so looking them up could fail a
    // command that works.
    if (word == shell_word) return {};
  }
  return std::string(word);
}

}  // namespace terminal
