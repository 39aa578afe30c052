// The usage text is the command line's short reference; nolvex(1) tells the rest. Both
// answers name the program as it was started, so that a copy made for a document speaks as
// itself and says what it is.
#include "app/about_program.h"

#include <string_view>

#include "platform/program_name.h"

namespace app {
namespace {

// {name} stands for the program's name.
constexpr std::string_view kUsage =
    "usage: {name} [SCHEME]\n"
    "       {name} --help | --version\n"
    "\n"
    "{about}Shows the document this program carries. SCHEME, 0 to 18 (decimal, or $ and\n"
    "hex digits), shows it in that colour scheme instead of the document's own\n"
    "colours; any other single parameter prints \"Valid colours 0..18\" and ends.\n"
    "\n"
    "Keys:\n"
    "  Space, Down     one line further       Up         one line back\n"
    "  PgDn, PgUp      a page further, back   Home, End  the first, the last page\n"
    "  1 to 9          follow the menu pick with that digit on the screen\n"
    "  Alt-1 to Alt-9  follow the document's first nine picks; Alt-0 the main menu\n"
    "  Backspace, Alt-Left   back to the page before the last jump (of up to 32)\n"
    "  F, R            find text, find the next occurrence\n"
    "  F1              help                   P          print or export, if allowed\n"
    "  Esc             quit                   Ctrl-C     end at once\n"
    "                                         Ctrl-Z     suspend\n"
    "\n"
    "Mouse: the wheel scrolls three lines; a click on a menu pick follows it, a\n"
    "click on a key of the status line acts as that key, any click closes the help.\n"
    "Shift-drag selects text meanwhile. The page follows the terminal's size; below\n"
    "80x24 a notice stands in its place until the terminal is large enough again.\n"
    "\n"
    "Line mode (NOLVEX_LINES=1, or TERM=dumb): the document as plain lines, for a\n"
    "screen reader or a terminal that cannot place its cursor, a page at a time with\n"
    "a prompt saying where you are. Beside each key a letter: N next page, B page\n"
    "before, J next line, K line before, T first page, E last page, G and a digit a\n"
    "pick, M main menu, L back, W where, H help, Q quit.\n"
    "\n"
    "When standard output is not a terminal, the document is written to it as UTF-8\n"
    "text, as by\n"
    "    {name} > document.txt\n"
    "    {name} | grep word\n"
    "When standard input is not a terminal, keys are read from /dev/tty.\n"
    "\n"
    "Settings:\n"
    "  NOLVEX_PRINTER  where printing goes: a device or file path, or '|command'\n"
    "                  for a spooler; by default the system's spooler (lp)\n"
    "  NOLVEX_MOUSE    0: leave the mouse to the terminal (the wheel still scrolls,\n"
    "                  as arrow keys); otherwise mouse reports are asked for\n"
    "  NO_COLOR        set and not empty: the monochrome display\n"
    "  NOLVEX_LINES    1: the line mode, as on a terminal that cannot place its\n"
    "                  cursor (TERM=dumb): plain lines, a page at a time\n"
    "  ESCDELAY        milliseconds a lone Esc waits before it acts (25); a terminal\n"
    "                  with the kitty keyboard protocol gets Esc at once, and one\n"
    "                  with the synchronized update (mode 2026) whole frames\n"
    "  TERM, LANG, LC_ALL, LC_CTYPE   the terminal's kind and character set\n"
    "\n"
    "Exit status: 0 after Esc, the answer to a parameter, or the document written\n"
    "as text; 255 after Ctrl-C; 1 when there is no terminal to read keys from, the\n"
    "terminal is unknown (and NOLVEX_LINES not set), or the text cannot be written.\n"
    "\n"
    "{see}";

// Takes the place of {about} in a copy's usage. It carries a {name} of its own, so it has to go in
// before the names are filled, and its last, empty line sets it apart from the description that
// follows.
constexpr std::string_view kAboutCopy =
    "{name} is a Nolvex copy:\n"
    "the Nolvex viewer made into a program of its own for one document.\n"
    "\n";
// The last line of the usage takes one of two forms. This one, for the viewer itself, points to
// the manual plainly.
constexpr std::string_view kSeeViewer = "See nolvex(1).\n";
// A copy may be run on a machine without Nolvex, so its form says where the manual can be found.
constexpr std::string_view kSeeCopy =
    "Nolvex's manual, nolvex(1), tells the rest where Nolvex is installed.\n";

// Replaces each occurrence of token in text, in place and from left to right. The token must not
// be empty: find would match an empty one at every position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view token, std::string_view by) {
  for (std::size_t at = text.find(token); at != std::string::npos;
       at = text.find(token, at + by.size())) {
    // The search goes on after the inserted text, not inside it, so a replacement that contains
    // its own token is not expanded again. A program named "x{name}" is put in once per place
    // instead of growing for ever.
    text.replace(at, token.size(), by);
  }
}

// Fills the template for one of two readers: the viewer under its own name, or a copy under
// whatever name it was started by.
std::string Usage(const std::string& name) {
  // The name alone decides, so a viewer started under another name describes itself as a copy.
  const bool viewer = name == platform::kViewerName;
  std::string text(kUsage);
  // For the viewer the token is replaced by nothing, and the description follows straight after
  // the blank line.
  ReplaceAll(text, "{about}", viewer ? "" : kAboutCopy);
  ReplaceAll(text, "{see}", viewer ? kSeeViewer : kSeeCopy);
  // The names go in last. Done before {about}, this would leave the {name} inside kAboutCopy
  // unfilled, and a copy would print the braces. It also means that a program name containing
  // "{see}" is printed as it is.
  ReplaceAll(text, "{name}", name);
  return text;
}

}  // namespace

std::optional<std::string> AboutProgramText(int argc, char** argv) {
  // Guards both argv[1] and argv[0] below; with no parameter there is no question to answer.
  if (argc < 2) return std::nullopt;
  const std::string_view first = argv[1];
  const std::string name = platform::ProgramName(argv[0]);
  // The match is exact and looks at the first parameter only: "--help 5" is answered, while "5
  // --help" and "--helpme" go on to the viewer.
  if (first == "--help") return Usage(name);
  if (first == "--version") {
    // NOLVEX_VERSION must be a string literal, since it is joined to its neighbours at compile
    // time.
    return name == platform::kViewerName ? name + " " NOLVEX_VERSION "\n"
                                         : name + " (a Nolvex copy) " NOLVEX_VERSION "\n";
  }
  return std::nullopt;
}

}  // namespace app
