// Builds DocumentImage blocks as the author tool lays them out and runs the program's entry on
// a test machine until it exits or its key script ends; reads back line numbers and the counter.
#include "tests/support/program_run.h"

#include <algorithm>

#include "app/program_entry.h"

namespace testing_support {

std::vector<uint8_t> MakeImageWithLength(std::string_view text, uint16_t doc_length) {
  std::vector<uint8_t> image(viewer::kDocumentImageSize, ' ');
  // The length is stored low byte first: 300 is 012Ch and gives 2Ch, then 01h.
  image[0] = static_cast<uint8_t>(doc_length & 0xFF);
  image[1] = static_cast<uint8_t>(doc_length >> 8);
  image[2] = 5;
  std::fill_n(image.begin() + 3, 5, 'Z');
  // Text beyond the block's text area is cut, and space left over keeps the blanks from the fill.
  std::copy_n(text.begin(), std::min(text.size(), viewer::kDocumentTextSize),
              image.begin() + viewer::kDocumentTextOffset);
  image[viewer::kStatusDefaultOffset] = 0x1F;
  image[viewer::kNormalDefaultOffset] = 0x70;
  image[viewer::kHighlightDefaultOffset] = 0x71;
  return image;
}

std::vector<uint8_t> MakeImage(std::string_view text, uint8_t status, uint8_t normal,
                               uint8_t highlight) {
  // The stored length is one more than the text, so "ab" gives 3.
  std::vector<uint8_t> image = MakeImageWithLength(text, static_cast<uint16_t>(text.size() + 1));
  image[viewer::kStatusDefaultOffset] = status;
  image[viewer::kNormalDefaultOffset] = normal;
  image[viewer::kHighlightDefaultOffset] = highlight;
  return image;
}

// The program leaves by exception in both cases: ProgramExit carries its exit code, while
// ScriptEnd means the keys ran out and leaves the code empty.
RunResult RunProgram(TestMachine& machine, const std::vector<uint8_t>& image) {
  try {
    app::ProgramEntry(machine, viewer::DocumentImage{image.data()});
  } catch (const platform::ProgramExit& exit) {
    return {exit.code};
  } catch (const ScriptEnd&) {
    return {};
  }
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\r';
  return text;
}

std::string NumberedLines(int count, std::string_view title_line) {
  std::string text;
  if (!title_line.empty()) text += std::string(title_line) + '\r';
  for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + '\r';
  return text;
}

// Only a row that begins with "Line " counts; any other gives 0. The blanks after the number end
// the conversion.
int LineOnRow(const TestMachine& machine, int row) {
  const std::string text = machine.RowText(row);
  if (text.rfind("Line ", 0) != 0) return 0;
  return std::stoi(text.substr(5));
}

// Reads columns 76 to 79 of the last row, whatever the screen height. Leading blanks are skipped,
// so "  48" gives 48, and a field without a number throws.
int Counter(const TestMachine& machine) { return std::stoi(machine.Text(76, machine.Rows(), 4)); }

}  // namespace testing_support
