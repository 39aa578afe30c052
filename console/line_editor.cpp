// The line-input editor. The field is a band of max_length cells drawn in CurrentAttr; the
// hardware cursor always stands on the cell of CursorPos (column FieldColumn + CursorPos - 1)
// while a key is awaited. CursorPos is 1-based and never passes the text's end + 1.
#include "console/line_editor.h"

#include <algorithm>

#include "console/text_screen.h"
#include "console/typed_line.h"
#include "platform/key_codes.h"
#include "viewer/key_event.h"

namespace console {
namespace {

namespace keys = platform::keys;

constexpr int kWidestField = 80;

// The state of one EditLine call.
struct Field {
  Console& console;
  int FieldColumn;
  int max_length;
  ShortString FieldText;
  int CursorPos;
};

bool IsAccepted(uint8_t code) { return code >= 32 && code <= 125; }

void RedrawField(Field& field) {
  ShortString band = RepeatChar(' ', static_cast<uint8_t>(field.max_length));
  const int shown = std::min<int>(field.FieldText.length, field.max_length);
  std::copy_n(field.FieldText.bytes.begin(), shown, band.bytes.begin());
  FastWrite(field.console, field.FieldColumn, CursorRow(field.console), field.console.CurrentAttr,
            band.view());
}

void MoveCursorTo(Field& field, int position) {
  field.CursorPos = position;
  SetCursorPos(field.console, field.FieldColumn + position - 1, CursorRow(field.console));
}

void DeleteChar(Field& field) {
  ShortString& text = field.FieldText;
  if (field.CursorPos <= text.length) {
    std::copy(text.bytes.begin() + field.CursorPos, text.bytes.begin() + text.length,
              text.bytes.begin() + field.CursorPos - 1);
    --text.length;
  }
  RedrawField(field);
}

void PutChar(Field& field, bool insert_mode, uint8_t character) {
  ShortString& text = field.FieldText;
  const int index = field.CursorPos - 1;
  if (insert_mode) {
    if (text.length >= field.max_length) return;
    std::copy_backward(text.bytes.begin() + index, text.bytes.begin() + text.length,
                       text.bytes.begin() + text.length + 1);
    ++text.length;
  } else if (field.CursorPos > text.length) {
    ++text.length;
  }
  text.bytes[index] = static_cast<char>(character);
  if (field.CursorPos < field.max_length) MoveCursorTo(field, field.CursorPos + 1);
  RedrawField(field);
}

void ActOnExtendedKey(Field& field, bool& insert_mode, uint8_t key) {
  const int length = field.FieldText.length;
  switch (key) {
    case keys::kLeft:
      if (field.CursorPos > 1) {
        MoveCursorTo(field, field.CursorPos - 1);
        RedrawField(field);
      }
      break;
    case keys::kRight:
      if (field.CursorPos < field.max_length && field.CursorPos <= length) {
        MoveCursorTo(field, field.CursorPos + 1);
        RedrawField(field);
      }
      break;
    case keys::kDel:
      DeleteChar(field);
      break;
    case keys::kHome:
      MoveCursorTo(field, 1);
      RedrawField(field);
      break;
    case keys::kEnd:
      // A full field keeps the cursor on its last character rather than past the band.
      MoveCursorTo(field, length < field.max_length ? length + 1 : length);
      RedrawField(field);
      break;
    case keys::kIns:
      insert_mode = !insert_mode;
      break;
    default:
      break;
  }
}

}  // namespace

ShortString EditLine(viewer::ViewerState& state, int column, int row, std::string_view initial,
                     int max_length, uint16_t& outcome) {
  Console& con = state.console;
  const ShortString initial_text(initial);
  max_length = std::clamp(max_length, 1, kWidestField);
  if (state.globals.LineMode) return ReadTypedLine(state, initial, max_length, outcome);

  con.CurrentAttr = MakeAttr(15, 1);
  ShowCursor(con);
  bool first_key = true;
  SetCursorPos(con, column, row);
  Field field{con, CursorColumn(con), max_length, initial_text, 1};
  RedrawField(field);
  const int length = field.FieldText.length;
  MoveCursorTo(field, length < max_length ? length + 1 : max_length);

  uint8_t key = 0;
  bool plain = true;
  // Only the plain Enter and Esc end the edit: an extended key whose scan code happens to be
  // 13 or 27 (Alt-]) is a key like any other.
  do {
    key = viewer::ReadKeyEvent(state);
    plain = !state.globals.ExtendedKey;
    if (first_key && plain && IsAccepted(key)) {
      field.FieldText = {};
      MoveCursorTo(field, 1);
      RedrawField(field);
    }
    first_key = false;
    if (!plain) {
      ActOnExtendedKey(field, state.globals.InsertMode, key);
    } else if (IsAccepted(key)) {
      PutChar(field, state.globals.InsertMode, key);
    } else if (key == keys::kBackspace) {
      if (field.CursorPos > 1) {
        MoveCursorTo(field, field.CursorPos - 1);
        DeleteChar(field);
      }
    } else if (key == keys::kEsc) {
      field.FieldText = initial_text;
    }
  } while (!(plain && (key == keys::kEnter || key == keys::kEsc)));

  outcome = key == keys::kEnter ? 1 : 0;
  HideCursor(con);
  con.CurrentAttr = state.globals.Palette.NormalAttr;
  return field.FieldText;
}

}  // namespace console
