// Figures for the work the viewer does per key and at start-up, on the test machine: indexing
// the largest document, drawing a full page, a one-line scroll, and a search that runs to the
// end of the text without a match.
#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "tests/support/program_run.h"
#include "viewer/find.h"
#include "viewer/line_table.h"
#include "viewer/page_moves.h"
#include "viewer/page_renderer.h"

namespace {

using testing_support::MakeImage;
using testing_support::TestMachine;

// 29999 bytes of text: lines of 60 characters with emphasis, tabs and a pick now and then.
std::string LargestDocument() {
  std::string text = "fA large document\r";
  int line = 0;
  while (text.size() < 29900) {
    ++line;
    text += line % 7 == 0 ? "\t\x06"
                            "Heading\x05 "
                          : "plain text with words ";
    text += line % 11 == 0 ? "3\x0F"
                             "12 "
                           : "and more words ";
    text += std::to_string(line) + "\r";
  }
  return text;
}

struct Viewer {
  explicit Viewer(int rows)
      : image(MakeImage(LargestDocument())),
        machine(rows),
        con(machine),
        state(con, globals, {image.data()}) {
    console::ConsoleStartup(con);
    globals.ScreenRows = static_cast<uint8_t>(rows);
    viewer::BuildLineTable(state);
  }
  std::vector<uint8_t> image;
  TestMachine machine;
  console::Console con;
  viewer::Globals globals;
  viewer::ViewerState state;
};

void BM_BuildLineTable(benchmark::State& run) {
  Viewer viewer(25);
  for (auto _ : run) {
    viewer.globals.PickCount = 0;
    viewer::BuildLineTable(viewer.state);
    benchmark::DoNotOptimize(viewer.state.LineCount);
  }
  run.SetBytesProcessed(static_cast<int64_t>(run.iterations()) * viewer.state.TextEnd);
}
BENCHMARK(BM_BuildLineTable);

void BM_RedrawPage(benchmark::State& run) {
  Viewer viewer(static_cast<int>(run.range(0)));
  for (auto _ : run) {
    viewer.state.BottomLine = 0;
    viewer.state.DrawPos = viewer.state.LineTable[1];
    viewer::RedrawPage(viewer.state);
  }
}
BENCHMARK(BM_RedrawPage)->Arg(25)->Arg(50);

void BM_ScrollOneLine(benchmark::State& run) {
  Viewer viewer(25);
  viewer::RedrawPage(viewer.state);
  for (auto _ : run) {
    if (viewer.state.BottomLine >= viewer.state.LineCount) viewer::MoveToStart(viewer.state);
    viewer::MoveLineDown(viewer.state);
  }
}
BENCHMARK(BM_ScrollOneLine);

void BM_FindWithoutMatch(benchmark::State& run) {
  Viewer viewer(25);
  viewer.globals.FindText.Assign("no such words");
  viewer.globals.EditResult = 1;
  for (auto _ : run) {
    viewer.machine.events.clear();
    viewer::RunFind(viewer.state, /*repeat=*/true);
    viewer.state.ResumePos = viewer.state.FirstTextPos - 1;
  }
}
BENCHMARK(BM_FindWithoutMatch);

}  // namespace

BENCHMARK_MAIN();
