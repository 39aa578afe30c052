// The machine the program runs on: everything the viewer once took from the PC's BIOS and DOS,
// reduced to one small interface. Two machines realise it: the terminal machine (platform/terminal)
// and the in-memory test machine (tests/support).
//
// Conventions: the text page is 80 columns by Rows() rows, cells stored row by row from the top
// left; columns and rows given to this interface are 1-based. Keyboard bytes follow the PC's
// convention: a character code, or 0 followed by a scan code for an extended key. Pointer
// reports and the terminal's new sizes come beside the key bytes, never as key bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

inline constexpr int kPageColumns = 80;
inline constexpr int kMaxPageRows = 255;
inline constexpr int kMinimumRows = 24;  // the smallest screen the page is laid out on

// The terminal's size in character cells.
struct ScreenSize {
  int rows = 0, columns = 0;
  bool operator==(const ScreenSize&) const = default;
};

inline bool HoldsPage(ScreenSize size) {
  return size.rows >= kMinimumRows && size.columns >= kPageColumns;
}

enum class PointerAction : uint8_t { kPress, kRelease, kDrag, kWheelUp, kWheelDown };

// One mouse report: a button pressed, released or dragged (0 left, 1 middle, 2 right), or the
// wheel turned, at a terminal cell counted from 1 (which may lie past the page).
struct PointerEvent {
  PointerAction action = PointerAction::kPress;
  uint8_t button = 0;
  bool shift = false, alt = false, ctrl = false;
  int column = 1, row = 1;
  bool operator==(const PointerEvent&) const = default;
};

// What became of a write to the output channel.
enum class OutputResult : uint8_t {
  kWritten,  // every byte was taken
  kFailed,   // an error: a full disk, a size limit, a device that refuses
  kGivenUp,  // the output took nothing more while the reader pressed Esc or Ctrl-C: the bytes
             // up to that point went out, the rest did not
};

// What the video BIOS answers about the display, fixed for the machine's life. The presets
// are the displays the viewer recognises; a terminal is the colour VGA or the monochrome one.
struct VideoBios {
  uint8_t mode = 3;                                // 3 colour text, 7 monochrome
  std::optional<uint8_t> display_combination = 8;  // active display code, if answered
  std::optional<uint8_t> ega_information = 0;      // 0 colour, 1 mono; empty: no EGA
  uint16_t equipment_word = 0x0020;
  bool answers_state_size = true;  // the VGA state-size function responds
  bool answers_addressing = true;  // the EGA/VGA addressing function responds

  static VideoBios VgaColour() { return {}; }
  static VideoBios Monochrome() { return {7, 1, std::nullopt, 0x0030, false, false}; }
  static VideoBios Cga() { return {3, std::nullopt, std::nullopt, 0x0020, false, false}; }
};

struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
};

// Thrown by Exit so that every frame between the key loop and the entry unwinds and the
// machine can put the user's terminal back before the process ends.
struct ProgramExit {
  int code;
};

class Machine {
 public:
  virtual ~Machine() = default;

  // Text page. Cells written here reach the display when the machine next presents a frame,
  // which it does on its own whenever the program is about to wait (IdleWait, Delay, Exit).
  virtual int Rows() const = 0;
  virtual Cell* Page() = 0;

  // Video BIOS.
  virtual const VideoBios& Bios() const = 0;
  virtual void SetCursorShape(uint8_t start_line, uint8_t end_line) = 0;  // start 20h hides it
  virtual void SetCursorPosition(int column, int row) = 0;
  virtual void SetBlinkBios(bool blinking) = 0;  // EGA/VGA: blink or bright backgrounds
  // The CGA's mode register (3D8h) and status port (3DAh). The console takes these paths only
  // on a CGA, for blinking and for writes without snow; they exist so that the test machine
  // can show that protocol. A terminal answers as a VGA or a monochrome display and never
  // takes them.
  virtual void WritePort(uint16_t port, uint8_t value) = 0;
  virtual uint8_t ReadPort(uint16_t port) = 0;

  // Keyboard. KeyAvailable never blocks; ReadKeyByte blocks until a byte is there.
  virtual bool KeyAvailable() = 0;
  virtual uint8_t ReadKeyByte() = 0;
  // Presents the frame and blocks until a key byte arrives (the idle wait of a key read).
  virtual void IdleWait() = 0;
  // Ctrl-Break: set when the reader pressed Ctrl-C; taking it clears it.
  virtual bool TakeBreak() = 0;
  // IdleWait also returns when a pointer event or a new size arrives, once for each.

  // The next pointer event, when no key byte came before it. Reading a key byte drops the
  // pointer events that came before that byte: a reader of keys ignores them.
  virtual std::optional<PointerEvent> TakePointerEvent() = 0;
  // The terminal's size, once after each change. From this call on, a size that HoldsPage
  // gives the text page min(rows, kMaxPageRows) rows, the rows both sizes share kept as they
  // were; a smaller size leaves the page as it is. Until it is taken, the page keeps its size
  // and the machine shows it in the terminal as well as it fits.
  virtual std::optional<ScreenSize> TakeNewSize() = 0;

  // Time and sound. Delay presents the frame first; keys typed meanwhile stay queued.
  virtual void Delay(unsigned milliseconds) = 0;
  virtual void Beep() = 0;
  // The console's teletype output, byte by byte, for a machine that shows it before any frame
  // (the answer to a bad command line is printed as plain lines, not as a screen).
  virtual void TeletypeEcho(uint8_t byte) = 0;

  // Printer and files. One output channel at a time, as the print dialog uses it.
  virtual uint8_t PrinterStatus() = 0;                 // the status byte of the first parallel port
  virtual bool FileExists(std::string_view name) = 0;  // can be opened for reading
  // Opens a file, or the printer for the name "LPT1", for writing; false when it cannot.
  virtual bool OpenOutput(std::string_view name) = 0;
  virtual OutputResult WriteOutput(const uint8_t* bytes, std::size_t count) = 0;
  virtual void CloseOutput() = 0;

  // Command line: the parameters after the program's name.
  virtual int ParamCount() const = 0;
  virtual std::string_view Param(int index) const = 0;  // 1-based

  [[noreturn]] virtual void Exit(int code) = 0;
};

}  // namespace platform
