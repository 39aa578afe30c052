// Colour defaults rewritten in a copy's DocumentImage block, byte for byte.
#include "tests/e2e/document_patch.h"

#include <fstream>
#include <iterator>
#include <string_view>

namespace e2e {

// Loads the whole program to locate its marker, then writes just the three colour bytes back into
// the file. A file that cannot be read loads as empty, so the marker search fails and the result
// is false. With the marker at offset 1000, the colours start at 1000 + 6 + 30000 = 31006.
bool PatchColourDefaults(const std::string& program_path, DocumentColours colours) {
  constexpr std::string_view kMarker = "\x05ZZZZZ";
  constexpr std::size_t kTextArea = 30000;
  std::string program;
  {
    std::ifstream in(program_path, std::ios::binary);
    program.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::size_t marker = program.find(kMarker);
  if (marker == std::string::npos || program.find(kMarker, marker + 1) != std::string::npos)
    return false;
  const std::size_t colours_at = marker + kMarker.size() + kTextArea;
  if (colours_at + 3 > program.size()) return false;
  program[colours_at] = static_cast<char>(colours.status);
  program[colours_at + 1] = static_cast<char>(colours.normal);
  program[colours_at + 2] = static_cast<char>(colours.highlight);
  // Opening for input as well as output keeps the existing contents; output alone would empty the
  // file.
  std::fstream out(program_path, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(colours_at));
  out.write(program.data() + colours_at, 3);
  return static_cast<bool>(out);
}

}  // namespace e2e
