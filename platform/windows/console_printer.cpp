#include "platform/windows/console_printer.h"

#include <winspool.h>

#include <vector>

#include "platform/pc_answers.h"
#include "platform/windows/spooler_status.h"
#include "platform/windows/wide_text.h"

namespace windows {
namespace {

const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// NOLVEX_PRINTER as Windows holds it; empty when it is not set.
std::u16string PrinterSetting() {
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(L"NOLVEX_PRINTER", value, 1024);
  if (length == 0 || length >= 1024) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(value), length);
}

// The spooler's default printer; empty where there is none.
std::u16string DefaultPrinter() {
  DWORD size = 0;
  GetDefaultPrinterW(nullptr, &size);
  if (size == 0) return {};
  std::vector<wchar_t> name(size);
  if (!GetDefaultPrinterW(name.data(), &size)) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(name.data()));
}

uint8_t SpoolerStatus() {
  std::u16string name = DefaultPrinter();
  HANDLE printer = nullptr;
  if (name.empty() || !OpenPrinterW(const_cast<wchar_t*>(Wide(name)), &printer, nullptr))
    return platform::kPrinterAbsent;
  DWORD size = 0;
  GetPrinterW(printer, 2, nullptr, 0, &size);
  std::vector<BYTE> info(size);
  uint8_t status = platform::kPrinterReady;  // a printer that says nothing of itself is ready
  if (size > 0 && GetPrinterW(printer, 2, info.data(), size, &size))
    status = PcStatusFromSpoolerStatus(reinterpret_cast<PRINTER_INFO_2W*>(info.data())->Status);
  ClosePrinter(printer);
  return status;
}

// A path is ready when it opens for writing, or names a file still to be made in a folder
// that is there.
uint8_t PathStatus(const std::u16string& path) {
  const HANDLE file = CreateFileW(Wide(path), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return platform::kPrinterReady;
  }
  return GetLastError() == ERROR_FILE_NOT_FOUND ? platform::kPrinterReady
                                                : platform::kPrinterAbsent;
}

}  // namespace

uint8_t ConsolePrinter::Status() {
  const std::u16string setting = PrinterSetting();
  return setting.empty() ? SpoolerStatus() : PathStatus(setting);
}

bool ConsolePrinter::Exists(std::string_view name) {
  if (name == "LPT1") return true;
  // Asked before a file is emptied: one that cannot be read counts too.
  const DWORD attributes = GetFileAttributesW(Wide(Utf16FromCp437(name)));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ConsolePrinter::Open(std::string_view name) {
  Close();
  if (name != "LPT1") return OpenPath(Utf16FromCp437(name));
  const std::u16string setting = PrinterSetting();
  return setting.empty() ? OpenSpooler() : OpenPath(setting);
}

// A file is made or emptied; a device (LPT1, \\server\name) is opened as it is.
bool ConsolePrinter::OpenPath(const std::u16string& path) {
  file_ = CreateFileW(Wide(path), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  return file_ != INVALID_HANDLE_VALUE;
}

bool ConsolePrinter::OpenSpooler() {
  std::u16string name = DefaultPrinter();
  if (name.empty() || !OpenPrinterW(const_cast<wchar_t*>(Wide(name)), &printer_, nullptr)) {
    printer_ = nullptr;
    return false;
  }
  wchar_t raw[] = L"RAW";
  DOC_INFO_1W document{const_cast<wchar_t*>(Wide(job_name_)), nullptr, raw};
  if (StartDocPrinterW(printer_, 1, reinterpret_cast<BYTE*>(&document)) == 0) {
    ClosePrinter(printer_);
    printer_ = nullptr;
    return false;
  }
  StartPagePrinter(printer_);
  return true;
}

bool ConsolePrinter::Write(const uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    const DWORD chunk = count > 65536 ? 65536 : static_cast<DWORD>(count);
    DWORD written = 0;
    const BOOL done = printer_ != nullptr
                          ? WritePrinter(printer_, const_cast<uint8_t*>(bytes), chunk, &written)
                          : WriteFile(file_, bytes, chunk, &written, nullptr);
    if (!done || written == 0) return false;
    bytes += written;
    count -= written;
  }
  return true;
}

void ConsolePrinter::Close() {
  if (printer_ != nullptr) {
    EndPagePrinter(printer_);
    EndDocPrinter(printer_);
    ClosePrinter(printer_);
    printer_ = nullptr;
  }
  if (file_ != INVALID_HANDLE_VALUE) {
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
  }
}

}  // namespace windows
