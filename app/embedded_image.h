// The DocumentImage block in the program's own initialised data, as every machine's entry
// hands it to the viewer.
#pragma once

#include "viewer/document_image.h"

namespace app {

// The block as this file holds it now: a copy's block was rewritten after the build.
viewer::DocumentImage EmbeddedImage();

}  // namespace app
