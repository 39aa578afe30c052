// native_screen PROGRAM ROWS [--param=P] [--env=NAME=VALUE...] [KEY...]: the native viewer's
// screen after the keys, as the browser tests compare it with the page; P is the program's
// parameter, and each --env a setting in its environment. The program runs in
// a pseudo-terminal of ROWS x 80 read back by libvterm; each KEY is a name (ArrowDown, PageDown,
// End, Home, F1, Escape, Ctrl-PageDown, Alt-1..Alt-9, Alt-0) or text typed as it stands. Prints one
// JSON array of rows, each {"text": ..., "fg": [...], "bg": [...]} with PC colour numbers.
#include <cstdio>
#include <map>
#include <string>

#include "platform/code_page_437.h"
#include "tests/e2e/pty_session.h"

namespace {

std::string KeyBytes(const std::string& name) {
  static const std::map<std::string, std::string> kNamed = {
      {"ArrowUp", std::string(e2e::kKeyUp)},
      {"ArrowDown", std::string(e2e::kKeyDown)},
      {"PageUp", std::string(e2e::kKeyPgUp)},
      {"PageDown", std::string(e2e::kKeyPgDn)},
      {"Home", std::string(e2e::kKeyHome)},
      {"End", std::string(e2e::kKeyEnd)},
      {"F1", std::string(e2e::kKeyF1)},
      {"Escape", std::string(e2e::kKeyEsc)},
      {"Enter", "\r"},
      {"Ctrl-PageUp", std::string(e2e::kKeyCtrlPgUp)},
      {"Ctrl-PageDown", std::string(e2e::kKeyCtrlPgDn)},
      {"Backspace", "\x7f"},
  };
  if (const auto named = kNamed.find(name); named != kNamed.end()) return named->second;
  if (name.size() == 5 && name.rfind("Alt-", 0) == 0) return std::string("\x1b") + name[4];
  return name;
}

void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: native_screen PROGRAM ROWS [--param=P] [--env=NAME=VALUE...] [KEY...]\n");
    return 2;
  }
  e2e::SessionOptions options;
  options.program = argv[1];
  options.rows = std::stoi(argv[2]);
  options.env = {"NOLVEX_MOUSE=0"};
  int first_key = 3;
  for (; first_key < argc; ++first_key) {
    const std::string option = argv[first_key];
    if (option.rfind("--param=", 0) == 0) {
      options.args = {option.substr(8)};
    } else if (option.rfind("--env=", 0) == 0) {
      options.env.push_back(option.substr(6));
    } else {
      break;
    }
  }
  e2e::PtySession session(options);
  if (!session.WaitForText("Esc: quit")) {
    std::fprintf(stderr, "native_screen: the viewer showed no page\n");
    return 1;
  }
  if (!session.WaitUntilIdle()) {
    std::fprintf(stderr, "native_screen: the viewer never waited for a key\n");
    return 1;
  }
  for (int i = first_key; i < argc; ++i) {
    session.Send(KeyBytes(argv[i]));
    if (!session.WaitUntilIdle()) {
      std::fprintf(stderr, "native_screen: the viewer never waited for a key after %s\n", argv[i]);
      return 1;
    }
  }
  std::string out = "[";
  for (int row = 1; row <= session.Rows(); ++row) {
    out += row == 1 ? "\n{\"text\":" : ",\n{\"text\":";
    AppendJsonString(out, session.RowText(row));
    std::string fg = ",\"fg\":[", bg = ",\"bg\":[";
    for (int column = 1; column <= 80; ++column) {
      const e2e::ScreenCell cell = session.Cell(column, row);
      fg += (column > 1 ? "," : "") + std::to_string(cell.foreground);
      bg += (column > 1 ? "," : "") + std::to_string(cell.background);
    }
    out += fg + "]" + bg + "]}";
  }
  out += "\n]\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}
