// The whole program on the test machine, with a DocumentImage block and a key script from the
// fuzzer. Input: the first 30011 bytes are the block (a shorter input is padded with spaces,
// as the text area is); the byte after it chooses the machine (rows, display, the command
// line, a printer that is not ready, file writes that fail, from 216 on a display of lines
// only, for the line mode); the rest is the script: key
// bytes, where 255 stands for Ctrl-Break, 254 and three bytes for a pointer event (what, the
// column, the row) and 253 and two bytes for a resize (20 to 83 rows, columns less 60; taller
// pages show nothing new, and the check's cost grows with the square of the page).
//
// Checked: every write into the text page stays on its row (nothing is written past column
// 80) and on the page (the page is an exactly sized array, so AddressSanitizer sees a write
// off it), and the program ends only with exit status 0 or 255, or waits for a further key.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/test_machine.h"
#include "viewer/document_image.h"

namespace {

using testing_support::TestMachine;
using testing_support::VideoBios;

constexpr uint8_t kBreakItem = 255;
constexpr uint8_t kPointerItem = 254;
constexpr uint8_t kResizeItem = 253;
static_assert(platform::kPageColumns * sizeof(platform::Cell) % sizeof(uint64_t) == 0,
              "a row is whole words");

// Every write into the page goes through one call of Page() (a FastWrite or one cell of the
// console), so the cells changed since the previous call are those of one write: they must
// lie in one row, unless they are a block of rows moved by one. (The test machine checks at
// each frame that the page's changes name every changed row.)
class RowWatchingMachine final : public TestMachine {
 public:
  RowWatchingMachine(int rows, VideoBios bios)
      : TestMachine(rows, bios), shown_(TestMachine::Page(), TestMachine::Page() + Cells()) {}

  platform::Cell* Page() override {
    if (shown_.size() == Cells()) {
      CheckLastWrite();
    } else {  // a resize: a new page
      shown_.assign(TestMachine::Page(), TestMachine::Page() + Cells());
    }
    return TestMachine::Page();
  }

 private:
  // Called at every Page(): row by row, and without AddressSanitizer's checks of the page it
  // owns, so that it costs the run little. A changed row that shows what the row above or
  // below it showed moved with a block of rows.
  __attribute__((no_sanitize("address"))) void CheckLastWrite() {
    constexpr std::size_t kRowBytes = platform::kPageColumns * sizeof(platform::Cell);
    const auto* page = reinterpret_cast<const unsigned char*>(TestMachine::Page());
    auto* shown = reinterpret_cast<unsigned char*>(shown_.data());
    const int rows = Rows();
    auto row_of = [](auto* cells, int row) {
      return cells + static_cast<std::size_t>(row) * kRowBytes;
    };
    changed_.clear();
    int written = -1;
    for (int row = 0; row < rows; ++row) {
      if (std::memcmp(row_of(page, row), row_of(shown, row), kRowBytes) == 0) continue;
      changed_.push_back(row);
      const bool moved =
          (row > 0 && std::memcmp(row_of(page, row), row_of(shown, row - 1), kRowBytes) == 0) ||
          (row + 1 < rows &&
           std::memcmp(row_of(page, row), row_of(shown, row + 1), kRowBytes) == 0);
      if (moved) continue;
      if (written >= 0) {
        std::fprintf(stderr, "viewer: a write ran past column 80: rows %d and %d changed\n",
                     written + 1, row + 1);
        std::abort();
      }
      written = row;
    }
    for (const int row : changed_) std::memcpy(row_of(shown, row), row_of(page, row), kRowBytes);
  }

  std::size_t Cells() const { return static_cast<std::size_t>(Rows()) * platform::kPageColumns; }
  std::vector<platform::Cell> shown_;
  std::vector<int> changed_;
};

VideoBios BiosFor(unsigned choice) {
  switch (choice % 3) {
    case 1:
      return VideoBios::Monochrome();
    case 2:
      return VideoBios::Cga();
    default:
      return VideoBios::VgaColour();
  }
}

// The colour parameter's forms: none, a scheme, hexadecimal, out of range, not a number, two.
std::vector<std::string> ParamsFor(unsigned choice) {
  static const std::vector<std::string> kParams[] = {{}, {"7"}, {"$A"}, {"19"}, {"x"}, {"1", "2"}};
  return kParams[choice % std::size(kParams)];
}

// What: the action (of five), then the button (of three).
platform::PointerEvent PointerEventFrom(const uint8_t* bytes) {
  const unsigned what = bytes[0];
  platform::PointerEvent event;
  event.action = static_cast<platform::PointerAction>(what % 5);
  event.button = static_cast<uint8_t>(what / 5 % 3);
  event.column = bytes[1] + 1;
  event.row = bytes[2] + 1;
  return event;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<uint8_t> image(viewer::kDocumentImageSize, ' ');
  std::memcpy(image.data(), data, std::min(size, image.size()));
  const unsigned choice = size > image.size() ? data[image.size()] : 0;
  static constexpr int kRows[] = {25, 43, 50};
  RowWatchingMachine machine(kRows[choice % 3], BiosFor(choice / 3));
  machine.SetParams(ParamsFor(choice / 9));
  if (choice / 54 & 1) machine.printer_status = 0x08;  // an I/O error: not ready
  if (choice / 54 & 2) machine.file_write_limit = 100;
  machine.lines_only = choice >= 216;
  for (std::size_t i = image.size() + 1; i < size; ++i) {
    if (data[i] == kBreakItem) {
      machine.Break();
    } else if (data[i] == kPointerItem && i + 3 < size) {
      machine.Pointer(PointerEventFrom(data + i + 1));
      i += 3;
    } else if (data[i] == kResizeItem && i + 2 < size) {
      machine.Resize(20 + data[i + 1] % 64, 60 + data[i + 2]);
      i += 2;
    } else {
      machine.Type(std::string_view(reinterpret_cast<const char*>(data + i), 1));
    }
  }
  const testing_support::RunResult result = testing_support::RunProgram(machine, image);
  machine.Page();  // checks the last write
  if (result.exit_code && *result.exit_code != 0 && *result.exit_code != 255) {
    std::fprintf(stderr, "viewer: the program ended with exit status %d\n", *result.exit_code);
    std::abort();
  }
  return 0;
}
