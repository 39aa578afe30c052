// The help box that F1 opens over the document page: a fixed box with a shade-block shadow
// listing the keys, closed by any key, after which the page beneath is drawn again.
// Rows and columns from 1; the box always takes rows 3 to 23 whatever the screen's height.
#pragma once

#include "viewer/viewer_state.h"

namespace console {

void HelpScreen(viewer::ViewerState& state);

}  // namespace console
