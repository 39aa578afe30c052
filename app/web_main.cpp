// The program in a browser page, showing the document of its own DocumentImage block; the
// page's fragment is its parameter (platform/web/page.js).
#include "app/embedded_image.h"
#include "app/program_entry.h"
#include "platform/web/run_in_browser.h"

int main(int argc, char** argv) {
  const viewer::DocumentImage image = app::EmbeddedImage();
  web::RunInBrowser(argc, argv,
                    [image](platform::Machine& machine) { app::ProgramEntry(machine, image); });
}
