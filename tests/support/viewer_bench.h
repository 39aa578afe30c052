// A viewer state on a test machine, for the tests that call one command or service directly
// instead of running the whole program: the console started and the document indexed, as the
// start-up leaves them before the first page is drawn.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "tests/support/program_run.h"
#include "tests/support/test_machine.h"
#include "viewer/line_table.h"
#include "viewer/viewer_state.h"

namespace testing_support {

template <class MachineType = TestMachine>
struct ViewerBench {
  explicit ViewerBench(std::string_view text = "x\r") : ViewerBench(MakeImage(text)) {}
  explicit ViewerBench(std::vector<uint8_t> image_bytes) : image(std::move(image_bytes)) {
    console::ConsoleStartup(con);
    viewer::BuildLineTable(state);
  }
  ViewerBench(const ViewerBench&) = delete;
  ViewerBench& operator=(const ViewerBench&) = delete;

  MachineType machine;
  console::Console con{machine};
  viewer::Globals globals;
  std::vector<uint8_t> image;
  viewer::ViewerState state{con, globals, viewer::DocumentImage{image.data()}};
};

}  // namespace testing_support
