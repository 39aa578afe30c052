// The program in a browser page, showing the document of its own DocumentImage block; the
// page's fragment is its parameter (page.js).
#include <cstdint>

#include "app/program_entry.h"
#include "platform/web/run_in_browser.h"

// The block in the program's initialised data, compiled from document/ and rewritten in the
// page's WebAssembly by nolvex-embed for every web copy.
extern "C" unsigned char nolvex_document_image[viewer::kDocumentImageSize];

namespace {

// A copy's block differs from the one the compiler saw, so no read of it may be folded.
const uint8_t* EmbeddedImage() {
  const uint8_t* bytes = nolvex_document_image;
  asm volatile("" : "+r"(bytes));
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const viewer::DocumentImage image{EmbeddedImage()};
  return web::RunInBrowser(
      argc, argv, [image](platform::Machine& machine) { app::ProgramEntry(machine, image); });
}
