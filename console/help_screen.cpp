// The help box: drawn straight into the text page over rows 3 to 23, nothing under it saved,
// since the page is drawn again from the document when the box closes. The title row and the
// bottom row are neither covered nor redrawn.
#include "console/help_screen.h"

#include "console/text_screen.h"
#include "viewer/page_renderer.h"

namespace console {
namespace {

constexpr int kBoxLeft = 15;
constexpr int kBoxTop = 3;
constexpr int kBoxBottom = 22;
constexpr uint8_t kBoxWidth = 50;
constexpr int kShadowColumn = kBoxLeft - 1;
constexpr int kShadowRow = kBoxBottom + 1;
constexpr uint8_t kShadeBlock = 178;

struct HelpAttrs {
  uint8_t box;
  uint8_t title;
  uint8_t shadow;
};

void DrawBox(Console& con, const HelpAttrs& attrs) {
  const ShortString blanks = RepeatChar(' ', kBoxWidth);
  for (int row = kBoxTop; row <= kBoxBottom; ++row)
    FastWrite(con, kBoxLeft, row, attrs.box, blanks.view());
  const ShortString shade = RepeatChar(kShadeBlock, 1);
  for (int row = kBoxTop + 1; row <= kBoxBottom; ++row) {
    FastWrite(con, kShadowColumn, row, attrs.shadow, shade.view());
  }
  FastWrite(con, kShadowColumn, kShadowRow, attrs.shadow,
            RepeatChar(kShadeBlock, kBoxWidth).view());
}

void DrawTexts(Console& con, const viewer::Globals& globals, const HelpAttrs& attrs) {
  FastWrite(con, 36, 4, attrs.title, "- Help -");
  FastWrite(con, 19, 5, attrs.title, "This program was created with Nolvex v5.2");
  // Said of every copy, none of which comes with anything but itself.
  FastWrite(con, 22, 6, attrs.title, "Its document is inside this program");

  constexpr std::string_view kPrintKey = "<P>rint : ";
  constexpr std::string_view kPrintWhat = "to send text to printer";
  FastWrite(con, 20, 8, attrs.box, kPrintKey);
  FastWrite(con, 20 + static_cast<int>(kPrintKey.size()), 8, attrs.box, kPrintWhat);
  if (globals.FileAllowed) {
    FastWrite(con, 20 + static_cast<int>(kPrintKey.size() + kPrintWhat.size()), 8, attrs.box,
              " OR file");
  }
  FastWrite(con, 20, 10, attrs.box, "<F>ind  : find text within the document");
  FastWrite(con, 20, 12, attrs.box, "<R>epeat: repeat last find operation");
  if (globals.PickCount > 0) {
    FastWrite(con, 20, 14, attrs.box, "Alt-0   : move to main menu");
    FastWrite(con, 20, 16, attrs.box, "Alt-1 .. Alt-9 : move directly to main");
    FastWrite(con, 37, 17, attrs.box, "menu picks");
  } else {
    FastWrite(con, 20, 14, attrs.box, "Home    : go to start of document");
    FastWrite(con, 20, 16, attrs.box, "End     : go to end of document");
  }
  FastWrite(con, 19, 19, attrs.box, "Colors: run program with parameter of 0..18");
  FastWrite(con, 31, 20, attrs.box, "for different colors");
  FastWrite(con, 26, 22, attrs.title, "- Press any key to exit help -");
}

// Takes the pointer events that came before any key: true when one of them was a click.
bool TookClick(Console& con) {
  bool clicked = false;
  while (const auto event = TakePointerEvent(con)) {
    clicked = clicked || event->action == platform::PointerAction::kPress;
  }
  return clicked;
}

// Waits for a key or a click, then takes every byte that is waiting (both bytes of an
// extended key and whatever was typed ahead) and every pointer event, a click's release
// among them.
void WaitAndDiscardKeys(Console& con) {
  while (!TookClick(con) && !KeyAvailable(con)) con.machine.IdleWait();
  while (KeyAvailable(con)) ReadKeyByte(con);
  TookClick(con);
}

}  // namespace

void HelpScreen(viewer::ViewerState& state) {
  Console& con = state.console;
  const uint8_t background = IsColourScreen(con) ? 1 : 0;
  const HelpAttrs attrs{MakeAttr(15, background), MakeAttr(14, background), MakeAttr(0, 7)};
  DrawBox(con, attrs);
  DrawTexts(con, state.globals, attrs);
  WaitAndDiscardKeys(con);

  // RedrawPage raises BottomLine by one a row, back to where it stood. A page is always
  // drawn before the help opens, so BottomLine holds at least a page's rows.
  const int rows = viewer::TextRows(state);
  state.BottomLine = static_cast<uint16_t>(state.BottomLine >= rows ? state.BottomLine - rows : 0);
  state.DrawPos = state.LineTable[state.BottomLine + 1];
  viewer::RedrawPage(state);
}

}  // namespace console
