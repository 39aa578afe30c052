/*
 * Feeds terminal output to libvterm and turns the resulting screen back into ScreenCell values.
 * Bytes go in through Feed; cells are read from libvterm's screen layer and the cursor position
 * from its state layer, while cursor visibility arrives by callback and is kept in a member.
 */
#include "tests/support/cell_emulator.h"

namespace terminal {

CellEmulator::CellEmulator(int rows, int columns) : vterm_(vterm_new(rows, columns)) {
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  // libvterm keeps the pointer to this table, not a copy, so it must outlive every emulator. The
  // instance is passed separately as the user pointer.
  static const VTermScreenCallbacks kCallbacks = [] {
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = &SetTermProp;
    return callbacks;
  }();
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_reset(screen_, 1);
}

// The screen belongs to the terminal and is freed with it.
CellEmulator::~CellEmulator() { vterm_free(vterm_); }

int CellEmulator::SetTermProp(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE)
    static_cast<CellEmulator*>(user)->cursor_visible_ = value->boolean;
  return 1;
}

// A sequence may be split between two calls, since the parser keeps its state.
void CellEmulator::Feed(const std::string& bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void CellEmulator::Resize(int rows, int columns) { vterm_set_size(vterm_, rows, columns); }

ScreenCell CellEmulator::Cell(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  ScreenCell result;
  // A cell never written holds 0 and reads as a blank.
  result.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  result.rendition.foreground = Colour(cell.fg, true);
  result.rendition.background = Colour(cell.bg, false);
  if (cell.attrs.bold) result.rendition.flags |= kBold;
  if (cell.attrs.blink) result.rendition.flags |= kBlink;
  if (cell.attrs.underline) result.rendition.flags |= kUnderline;
  if (cell.attrs.reverse) result.rendition.flags |= kReverse;
  return result;
}

int CellEmulator::CursorRow() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row;
}

int CellEmulator::CursorColumn() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col;
}

int16_t CellEmulator::Colour(VTermColor colour, bool foreground) const {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  // An RGB colour is matched against the first 16 palette entries, each converted to RGB first
  // because colours of different kinds never compare equal.
  for (uint8_t index = 0; index < 16; ++index) {
    VTermColor candidate;
    vterm_color_indexed(&candidate, index);
    vterm_screen_convert_color_to_rgb(screen_, &candidate);
    if (vterm_color_is_equal(&candidate, &colour)) return index;
  }
  return 999;
}

}  // namespace terminal
