// The connection the print dialog's bytes leave by: a file or device opened by path, or a
// spooler command whose standard input is a pipe. Writes never block: the machine waits for
// the connection itself, so that it can watch the keyboard at the same time.
//
// Convention: every write goes straight to the kernel (no buffer of ours), so what was written
// before a failure is in the file after close.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace terminal {

struct PrinterConnection {
  int fd = -1;
  pid_t child = -1;  // the spooler command, while it runs
};

// Whether creating the path would replace something: any file or device under that name,
// whether or not it can be read, and a link whose target is missing. A directory is no file.
bool PathNamesAFile(const std::string& path);

// Whether the descriptor is the terminal the program draws on, by any of its names (/dev/tty,
// /dev/stdout, /dev/pts/N): raw output there would land under the page as control codes.
bool IsOwnTerminal(int fd);

// Creates or empties a file, or opens a device, for writing, as the path is written; the
// program's own terminal is refused.
bool OpenPathOutput(PrinterConnection& connection, const std::string& path);
// Starts /bin/sh -c command with the connection as its standard input, its output and errors
// going nowhere (they would write over the screen).
bool OpenCommandOutput(PrinterConnection& connection, const std::string& command);

struct WriteStep {
  std::size_t written = 0;
  bool failed = false;  // a write error; otherwise fewer bytes than asked means "would block"
};
WriteStep WriteSome(PrinterConnection& connection, const uint8_t* bytes, std::size_t count);

// Closes the connection and returns the spooler command's process to wait for, or -1.
pid_t ClosePrinterConnection(PrinterConnection& connection);

}  // namespace terminal
