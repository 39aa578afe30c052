// The print dialog's output on Windows: "LPT1" is where NOLVEX_PRINTER leads (a file, a
// device such as LPT1, a shared printer's \\server\name), or without it the spooler's default
// printer, which is sent the bytes as they stand (the RAW data type) so that the ESC/P codes
// reach it; any other name is a file.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace windows {

class ConsolePrinter {
 public:
  explicit ConsolePrinter(std::u16string job_name) : job_name_(std::move(job_name)) {}
  ~ConsolePrinter() { Close(); }
  ConsolePrinter(const ConsolePrinter&) = delete;
  ConsolePrinter& operator=(const ConsolePrinter&) = delete;

  // The PC's status byte for "LPT1"; asks the spooler or opens the path, and waits for neither.
  static uint8_t Status();
  // Whether the name (code page 437, as typed) names a file; "LPT1" always exists.
  static bool Exists(std::string_view name);

  bool Open(std::string_view name);
  // Every byte, or false on a failure.
  bool Write(const uint8_t* bytes, std::size_t count);
  void Close();  // hands a spooler job over without waiting for it to print

 private:
  bool OpenPath(const std::u16string& path);
  bool OpenSpooler();

  std::u16string job_name_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  HANDLE printer_ = nullptr;  // the spooler's printer while a job is open
};

}  // namespace windows
