// A terminal emulator (libvterm) that reads back what the frame composer sent, cell by cell in
// the composer's own terms, with the cursor: for the frame tests and the frame fuzz target.
#pragma once

#include <vterm.h>

#include <string>

#include "platform/terminal/screen_cell.h"

namespace terminal {

class CellEmulator {
 public:
  CellEmulator(int rows, int columns);
  ~CellEmulator();
  CellEmulator(const CellEmulator&) = delete;
  CellEmulator& operator=(const CellEmulator&) = delete;

  void Feed(const std::string& bytes);
  void Resize(int rows, int columns);

  // The cell as a ScreenCell, colours as the terminal's numbers (-1 default, 999 a colour
  // that is no number of the palette).
  ScreenCell Cell(int row, int column) const;
  int CursorRow() const;
  int CursorColumn() const;
  bool CursorVisible() const { return cursor_visible_; }

 private:
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user);
  int16_t Colour(VTermColor colour, bool foreground) const;

  VTerm* vterm_;
  VTermScreen* screen_;
  bool cursor_visible_ = true;
};

}  // namespace terminal
