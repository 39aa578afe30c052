// Runs the console start-up, VideoInit and CursorInit, then the viewer, which ends the
// program itself; if it ever returned, the program would end with exit code 0.
#include "app/program_entry.h"

#include "console/console.h"
#include "console/text_screen.h"
#include "viewer/viewer_main.h"

namespace app {

void ProgramEntry(platform::Machine& machine, viewer::DocumentImage image) {
  console::Console console(machine);
  console::ConsoleStartup(console);
  console::VideoInit(console);
  console::CursorInit(console);
  viewer::ViewerMain(console, image);
}

}  // namespace app
