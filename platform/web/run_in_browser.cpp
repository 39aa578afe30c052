// The page reads the glyphs of the code page from the program itself (nolvex_glyph), so the
// one table in platform/code_page_437.h is the one the page shows.
#include "platform/web/run_in_browser.h"

#include <emscripten.h>

#include "platform/code_page_437.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_machine.h"

extern "C" EMSCRIPTEN_KEEPALIVE int nolvex_glyph(int byte) {
  if (byte <= 0 || byte > 255) return ' ';  // the PC shows byte 0 blank
  return static_cast<int>(platform::kCodePage437[static_cast<std::size_t>(byte)]);
}

namespace web {

void RunInBrowser(int argc, char** argv, const std::function<void(platform::Machine&)>& program) {
  WebMachine machine(nolvex_page_rows(), argc, argv);
  program(machine);
  machine.Exit(0);  // the program ends only through Exit; were it to return, as with code 0
}

}  // namespace web
