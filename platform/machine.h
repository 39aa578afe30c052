// The machine the program runs on: everything the viewer once took from the PC's BIOS and DOS,
// reduced to one small interface. Each machine is a folder under platform/ (the terminal
// machine in platform/terminal) and derives from Machine; the in-memory test machine lives in
// tests/support. A machine implements the pure functions below and nothing else: what is the
// same on every machine (the video BIOS's answers, the CGA's ports, the cursor and blink
// switches, the command line) stands once in this base class.
//
// Conventions: the text page is 80 columns by Rows() rows, cells stored row by row from the top
// left; columns and rows given to this interface are 1-based. Keyboard bytes follow the PC's
// convention (platform/key_codes.h): a character code, or 0 followed by a scan code for an
// extended key. Pointer events and new sizes come beside the key bytes, never as key bytes.
//
// Frames: the machine shows the text page, with the cursor and the blink switch, whenever the
// program is about to wait: in IdleWait, in ReadKeyByte when no byte is there yet, in Delay, in
// a WriteOutput that has to wait, and in Exit. One command, one frame; nothing else shows one.
// A machine may show the page again on its own (after a resize, or when its display was lost),
// but always the page as it stands.
//
// Sizes: the page's number of rows changes only in TakeNewSize, which the key loop calls at its
// turn. A size change in the middle of a command is only shown: the machine draws the page as
// it stands in the new size as well as it fits, and the command goes on in the layout it
// began with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/page_changes.h"
#include "platform/page_size.h"
#include "platform/pc_answers.h"

namespace platform {

// The display's size in character cells.
struct ScreenSize {
  int rows = 0, columns = 0;
  bool operator==(const ScreenSize&) const = default;
};

inline bool HoldsPage(ScreenSize size) {
  return size.rows >= kMinimumRows && size.columns >= kPageColumns;
}

enum class PointerAction : uint8_t { kPress, kRelease, kDrag, kWheelUp, kWheelDown };

// One mouse report: a button pressed, released or dragged (0 left, 1 middle, 2 right), or the
// wheel turned, at a display cell counted from 1 (which may lie past the page). Shift, Alt and
// Ctrl held with it are not passed on: nothing the viewer does depends on them.
struct PointerEvent {
  PointerAction action = PointerAction::kPress;
  uint8_t button = 0;
  int column = 1, row = 1;
  bool operator==(const PointerEvent&) const = default;
};

// A menu pick's digit as the page shows it: its cell, counted from 1.
struct PickCell {
  int column = 1, row = 1;
  bool operator==(const PickCell&) const = default;
};
inline constexpr std::size_t kMaxPicksShown = 1024;  // more than a page of digits can hold

// What became of a write to the output channel.
enum class OutputResult : uint8_t {
  kWritten,  // every byte was taken
  kFailed,   // an error: a full disk, a size limit, a device that refuses
  kGivenUp,  // the output took nothing more while the reader pressed Esc or Ctrl-C: the bytes
             // up to that point went out, the rest did not
};

struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
};

// The cursor as a frame shows it: its place kept on the page.
struct PageCursor {
  int column = 1, row = 1;
  bool visible = true;
};

// Thrown by Exit where the program does not end with the process (the test machine), or the
// machine's entry gives the display back: every frame between the key loop and the entry
// unwinds.
struct ProgramExit {
  int code;
};

class Machine {
 public:
  explicit Machine(VideoBios bios = VideoBios::VgaColour()) : bios_(bios) {}
  virtual ~Machine() = default;

  // ---- What each machine implements ---------------------------------------------------------

  // The text page: Rows() is kMinimumRows to kMaxPageRows and changes only in TakeNewSize;
  // Page() holds Rows() * kPageColumns cells, and its address too may change only there.
  // Cells written into it are shown at the next frame.
  virtual int Rows() const = 0;
  virtual Cell* Page() = 0;

  // Keys. KeyAvailable never blocks and shows no frame: it takes in the input that has come
  // and says whether a key byte is queued. ReadKeyByte returns the next key byte; with none
  // queued it shows the frame and blocks until one comes. Reading a key byte drops the
  // pointer events that came before it: a reader of keys ignores them.
  virtual bool KeyAvailable() = 0;
  virtual uint8_t ReadKeyByte() = 0;
  // Shows the frame and blocks until there is a key byte, a Ctrl-Break, or a pointer event or
  // a new size that came since the last IdleWait (each ends one wait); returns at once when
  // one is already there. It takes nothing: the program reads what came.
  virtual void IdleWait() = 0;
  // Ctrl-Break: whether the reader pressed Ctrl-C since the last call. Never blocks.
  virtual bool TakeBreak() = 0;
  // The next pointer event, when no key byte came before it. Never blocks.
  virtual std::optional<PointerEvent> TakePointerEvent() = 0;
  // The display's size, once after each change; never blocks. From this call on, a size that
  // HoldsPage gives the text page min(rows, kMaxPageRows) rows, the rows both sizes share kept
  // as they were; a smaller size leaves the page as it is. Until it is taken, the page keeps
  // its size and the machine shows it on the display as well as it fits.
  virtual std::optional<ScreenSize> TakeNewSize() = 0;

  // Time and sound. Delay shows the frame, then blocks for that long; keys typed meanwhile
  // stay queued and a Ctrl-C is kept for TakeBreak. Beep never blocks.
  virtual void Delay(unsigned milliseconds) = 0;
  virtual void Beep() = 0;
  // The console's teletype output, byte by byte (CR LF ends a line). The page shows it once a
  // frame was shown; before the first frame the machine shows it as plain lines, since the
  // answer to a bad command line is text, not a screen.
  virtual void TeletypeEcho(uint8_t byte) = 0;

  // Printer and files, one output channel at a time, as the print dialog uses it.
  // PrinterStatus: the status byte of the first parallel port (kPrinterReady and the others in
  // platform/pc_answers.h); it asks the printer and does not wait for it.
  virtual uint8_t PrinterStatus() = 0;
  virtual bool FileExists(std::string_view name) = 0;  // the name can be opened for reading
  // Opens a file, or the printer for the name "LPT1", for writing; false when it cannot.
  virtual bool OpenOutput(std::string_view name) = 0;
  // Returns once every byte is taken, or the output failed. An output that takes nothing for a
  // while gets the frame shown and keys read meanwhile; an Esc or a Ctrl-C then gives the
  // write up (kGivenUp) and stays queued for the program to read.
  virtual OutputResult WriteOutput(const uint8_t* bytes, std::size_t count) = 0;
  virtual void CloseOutput() = 0;  // never waits for a spooler to finish

  // Shows the last frame, then ends the program with the code: the machine gives the display
  // back and ends the process itself, or throws ProgramExit{code} for the entry that runs the
  // program to do it.
  [[noreturn]] virtual void Exit(int code) = 0;

  // A display that takes only lines of text (a screen reader's, a terminal that cannot place
  // its cursor): it shows no page, only the teletype output, each time the program waits.
  // The program then runs its line mode. False unless a machine says otherwise.
  virtual bool LinesOnly() const { return false; }
  // On such a display: while on, keys come a line at a time, edited and echoed by the display
  // itself as at a shell's prompt, for a text the reader types; off, key by key, unechoed.
  virtual void TypeLines(bool /*on*/) {}
  // The menu picks the page shows, handed over at the key loop's turn before it waits: a
  // display that can mark them (the browser's links, which a screen reader lists; MarksPicks)
  // shows them with its frames, wherever the page still holds their digits. The others are
  // not handed them, so that no key's turn looks for them on every row of a tall screen.
  virtual bool MarksPicks() const { return false; }
  virtual void ShowPicks(const PickCell* /*picks*/, std::size_t /*count*/) {}

  // ---- Shared by every machine: the old PC's display --------------------------------------
  // The console sets and asks these as it would the video BIOS; a machine shows Switches()
  // and CursorOnPage() with its frames. The test machine watches them by overriding.

  const VideoBios& Bios() const { return bios_; }
  virtual void SetCursorShape(uint8_t start_line, uint8_t end_line);  // kCursorHiddenBit hides
  virtual void SetCursorPosition(int column, int row);
  virtual void SetBlinkBios(bool blinking);  // EGA/VGA: blinking, or bright backgrounds
  // The CGA's mode register sets the blink switch; its status port always reports a vertical
  // retrace, so that a write never waits. The console takes them only on a CGA.
  virtual void WritePort(uint16_t port, uint8_t value);
  virtual uint8_t ReadPort(uint16_t port);

  // ---- Shared by every machine: what changed on the page ------------------------------------
  // The console notes each row it writes and each block of whole rows it moves on the page
  // (rows from 1); a machine may read them with its frames (Changes) and start them again.

  void NotePageWritten(int first_row, int last_row) {
    changes_.NoteWritten(first_row - 1, last_row - 1);
  }
  // Rows top to bottom moved up by `by` rows (down where negative); the rows that nothing moved
  // into count as written.
  void NotePageMoved(int top, int bottom, int by) { changes_.NoteMoved(top - 1, bottom - 1, by); }

  // ---- Shared by every machine: the command line --------------------------------------------

  // The parameters after the program's name; Param is 1-based and empty past the last one.
  int ParamCount() const { return static_cast<int>(params_.size()); }
  std::string_view Param(int index) const;

 protected:
  const DisplaySwitches& Switches() const { return switches_; }
  PageChanges& Changes() { return changes_; }
  PageCursor CursorOnPage() const;  // the cursor's place kept within the page's cells
  void SetCommandLine(std::vector<std::string> params) { params_ = std::move(params); }

 private:
  VideoBios bios_;
  DisplaySwitches switches_;
  PageChanges changes_;
  std::vector<std::string> params_;
};

}  // namespace platform
