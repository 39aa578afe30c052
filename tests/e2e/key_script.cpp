// A step is taken once the screen has changed and shows its text, and the program has then
// gone quiet: a frame that began is complete. The dump spells out colours and renditions so
// that a failing comparison shows the row and the cells that differ.
#include "tests/e2e/key_script.h"

#include <cstdio>

namespace e2e {
namespace {

// Encodes in one to three bytes, which covers glyphs below U+10000; the box glyph U+2502 becomes
// E2 94 82.
std::string Utf8(char32_t glyph) {
  std::string out;
  if (glyph < 0x80) {
    out += static_cast<char>(glyph);
  } else if (glyph < 0x800) {
    out += static_cast<char>(0xC0 | (glyph >> 6));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (glyph >> 12));
    out += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  }
  return out;
}

// Gives the cell's look as one comparable string, such as "7/0b" for bold 7 on 0; two full-width
// ints and the three letters still fit in 32 bytes.
std::string Style(const ScreenCell& cell) {
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d%s%s%s", cell.foreground, cell.background,
                cell.bold ? "b" : "", cell.reverse ? "r" : "", cell.underline ? "u" : "");
  return text;
}

}  // namespace

std::string ScreenDump(const PtySession& session, bool as_seen) {
  std::string dump;
  for (int row = 1; row <= session.Rows(); ++row) {
    std::string glyphs, styles, last;
    for (int column = 1; column <= 80; ++column) {
      // A copy, so that the as_seen changes below stay out of the session's screen.
      ScreenCell cell = session.Cell(column, row);
      if (as_seen) {
        if (cell.glyph == U' ' || cell.glyph == 0) cell.foreground = -1;
        if (cell.background == 0) cell.background = -1;
      }
      glyphs += Utf8(cell.glyph == 0 ? U' ' : cell.glyph);
      const std::string style = Style(cell);
      // No style is empty, so column 1 is named in each row; bold in columns 5 to 8 alone gives
      // entries at 1, 5 and 9.
      if (style != last) styles += " " + std::to_string(column) + ":" + style;
      last = style;
    }
    dump += glyphs + " |" + styles + "\n";
  }
  const auto [column, row] = session.CursorPosition();
  if (as_seen && !session.CursorVisible()) return dump + "cursor hidden\n";
  dump += "cursor " + std::to_string(column) + "," + std::to_string(row) +
          (session.CursorVisible() ? "" : " hidden") + "\n";
  return dump;
}

// Each early return leaves exit_code empty, which tells a run that stopped short from one that
// ended.
ScriptRun RunKeyScript(const SessionOptions& options, std::string_view first,
                       const std::vector<KeyStep>& steps, bool as_seen) {
  ScriptRun run;
  PtySession session(options);
  if (!session.WaitForText(first)) return run;
  if (!session.WaitUntilIdle()) return run;
  run.screens.push_back(ScreenDump(session, as_seen));
  for (const KeyStep& step : steps) {
    // Taken before the keys go out and without as_seen, so a cursor move alone counts as a change.
    // The text by itself would not do: "colour" is already on the screen when R is sent.
    const std::string before = ScreenDump(session);
    session.Send(step.keys);
    if (!session.WaitUntil(
            [&] { return session.ScreenContains(step.shows) && ScreenDump(session) != before; })) {
      return run;
    }
    if (!session.WaitUntilIdle()) return run;
    run.screens.push_back(ScreenDump(session, as_seen));
  }
  session.Send(kKeyEsc);
  run.exit_code = session.WaitForExit();
  return run;
}

// The order matters, as each step starts from the screen the last one left. Alt-0 is written as
// two literals because "\x1b0" would be read as a single hex escape.
const std::vector<KeyStep>& CommonKeyScript() {
  static const std::vector<KeyStep> steps = {
      {"2", "2. Finding text"},
      {kKeyPgDn, "3. Menus and picks"},
      {"\x1b"
       "0",
       "Reading and keys"},
      {kKeyEnd, "Alt-0 for the menu."},
      {kKeyCtrlPgUp, "Reading and keys"},
      {kKeyF1, "- Press any key to exit help -"},
      {" ", "Esc: quit"},
      {"F", "Find: "},
      {"colour\r", "colour"},
      {"R", "colour"},
      {kKeyDown, "colour"},
  };
  return steps;
}

}  // namespace e2e
