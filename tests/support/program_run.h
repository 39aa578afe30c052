// Runs the whole program on a test machine and builds DocumentImage blocks for it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_machine.h"
#include "viewer/document_image.h"

namespace testing_support {

struct RunResult {
  std::optional<int> exit_code;  // empty: the run stopped at the end of the key script
};

// The block as the author tool writes it: DocLength = text length + 1 (the byte after the
// final CR is padding), the marker, the text padded with spaces, the colour defaults.
std::vector<uint8_t> MakeImage(std::string_view text, uint8_t status = 0x1F, uint8_t normal = 0x70,
                               uint8_t highlight = 0x71);
// A block whose DocLength is given as is, for damaged images.
std::vector<uint8_t> MakeImageWithLength(std::string_view text, uint16_t doc_length);

RunResult RunProgram(TestMachine& machine, const std::vector<uint8_t>& image);

// Lines joined with CR, each line followed by one: Lines({"a", "b"}) is "a\rb\r".
std::string Lines(const std::vector<std::string>& lines);
// "Line 1\r" ... "Line n\r", optionally after a title line.
std::string NumberedLines(int count, std::string_view title_line = {});

// The number n of the "Line n" shown on a row; 0 for a row that shows no such line.
int LineOnRow(const TestMachine& machine, int row);
// The line counter's number, columns 76 to 79 of the bottom row.
int Counter(const TestMachine& machine);

}  // namespace testing_support
