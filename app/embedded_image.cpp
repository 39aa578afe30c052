// A copy's block differs from the one the compiler saw, so no read of it may be folded: the
// address passes through an empty asm statement the optimiser cannot see through.
#include "app/embedded_image.h"

#include <cstdint>

// The block, compiled from document/ and rewritten in the file by nolvex-embed for every copy.
extern "C" unsigned char nolvex_document_image[viewer::kDocumentImageSize];

namespace app {

viewer::DocumentImage EmbeddedImage() {
  const uint8_t* bytes = nolvex_document_image;
  asm volatile("" : "+r"(bytes));
  return viewer::DocumentImage{bytes};
}

}  // namespace app
