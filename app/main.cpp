// The program on the user's terminal, showing the document of its own DocumentImage block.
#include <cstdint>

#include "app/program_entry.h"
#include "platform/terminal/run_on_terminal.h"

// The block in the program's initialised data, compiled from document/ and rewritten in the
// file by nolvex-embed for every copy.
extern "C" unsigned char nolvex_document_image[viewer::kDocumentImageSize];

namespace {

// A copy's block differs from the one the compiler saw, so no read of it may be folded:
// the address passes through an empty asm statement the optimiser cannot see through.
const uint8_t* EmbeddedImage() {
  const uint8_t* bytes = nolvex_document_image;
  asm volatile("" : "+r"(bytes));
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  return terminal::RunOnTerminal(argc, argv, [](platform::Machine& machine) {
    app::ProgramEntry(machine, viewer::DocumentImage{EmbeddedImage()});
  });
}
