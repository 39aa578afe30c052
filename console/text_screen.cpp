// Text screen services over the machine's text page and video BIOS answers. The retrace wait
// of old colour adapters has no counterpart on a modern display: the port is still read as
// the adapter expects, so that a test machine can see the protocol, but no cell waits forever.
#include "console/text_screen.h"

#include <algorithm>

namespace console {
namespace {

using platform::kCgaModePort;
using platform::kCrtStatusPort;
using platform::kHorizontalRetrace;
using platform::kVerticalRetrace;

constexpr int kRetracePollLimit = 1000;

// Waits, as a CGA needed, until writing a cell cannot cause snow: at once in a vertical
// retrace; otherwise past the horizontal retrace under way (a vertical one starting meanwhile
// ends the wait) and up to the start of the next. The poll is bounded so that an adapter that
// never reports a retrace cannot stop the program.
void WaitForRetrace(Console& console) {
  platform::Machine& machine = console.machine;
  uint8_t status = machine.ReadPort(kCrtStatusPort);
  int polls = 1;
  if (status & kVerticalRetrace) return;
  while ((status & kHorizontalRetrace) && polls < kRetracePollLimit) {
    status = machine.ReadPort(kCrtStatusPort);
    ++polls;
    if (status & kVerticalRetrace) return;
  }
  while (!(status & kHorizontalRetrace) && polls < kRetracePollLimit) {
    status = machine.ReadPort(kCrtStatusPort);
    ++polls;
  }
}

// Fills cells from the text's bytes in one attribute. The text never lies in the page: said
// so (restrict), whole blocks of cells become a few vector moves.
void FillCells(platform::Cell* __restrict cells, const char* __restrict bytes, long count,
               uint8_t attribute) {
  constexpr long kBlock = 16;
  long i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    for (long j = 0; j < kBlock; ++j)
      cells[i + j] = {static_cast<uint8_t>(bytes[i + j]), attribute};
  }
  for (; i < count; ++i) cells[i] = {static_cast<uint8_t>(bytes[i]), attribute};
}

}  // namespace

// The text's part that lands on the page is found once for the whole run; without the retrace
// wait its cells are then filled in one tight loop. The machine is told of the rows written.
void FastWrite(Console& console, int column, int row, uint8_t attribute, std::string_view text) {
  if (text.empty()) return;
  platform::Machine& machine = console.machine;
  const long page_cells = static_cast<long>(machine.Rows()) * platform::kPageColumns;
  const long start = static_cast<long>(row - 1) * platform::kPageColumns + (column - 1);
  const long first = std::max(start, 0L);
  const long end = std::min(start + static_cast<long>(text.size()), page_cells);
  if (first >= end) return;
  platform::Cell* cells = machine.Page() + first;
  const char* bytes = text.data() + (first - start);
  if (console.SnowCheck) {
    for (long i = 0; i < end - first; ++i) {
      WaitForRetrace(console);
      cells[i] = {static_cast<uint8_t>(bytes[i]), attribute};
    }
  } else {
    FillCells(cells, bytes, end - first, attribute);
  }
  machine.NotePageWritten(static_cast<int>(first / platform::kPageColumns) + 1,
                          static_cast<int>((end - 1) / platform::kPageColumns) + 1);
}

uint8_t MakeAttr(uint8_t foreground, uint8_t background) {
  return static_cast<uint8_t>((background << 4) | foreground);
}

ShortString RepeatChar(uint8_t character, uint8_t count) {
  ShortString text;
  text.length = count;
  std::fill_n(text.bytes.begin(), count, static_cast<char>(character));
  return text;
}

uint8_t CurrentVideoMode(const Console& console) { return console.machine.Bios().mode; }

DisplayType DetectDisplayType(const Console& console) {
  const platform::VideoBios& bios = console.machine.Bios();
  if (const auto code = bios.display_combination) {
    switch (*code) {
      case 0:
        return kNoDisplay;
      case 1:
        return kMda;
      case 4:
        return kEgaColour;
      case 5:
        return kEgaMono;
      case 7:
        return kVgaMono;
      case 8:
        return kVgaColour;
      case 10:
        return kMcgaColour;
      case 11:
        return kMcgaMono;
      case 12:
        return kMcgaColour;
      default:
        return kCga;
    }
  }
  if (const auto ega = bios.ega_information) {
    return *ega == 0 ? kEgaColour : kEgaMono;
  }
  const int video_bits = (bios.equipment_word >> 4) & 0x03;
  return video_bits == 3 ? kMda : kCga;
}

bool IsColourScreen(const Console& console) {
  switch (DetectDisplayType(console)) {
    case kMda:
    case kMcgaMono:
    case kEgaMono:
    case kVgaMono:
      return false;
    default:
      return CurrentVideoMode(console) != 2;
  }
}

bool IsEgaOrVga(const Console& console) {
  const platform::VideoBios& bios = console.machine.Bios();
  return bios.answers_state_size || bios.answers_addressing || bios.ega_information.has_value();
}

void SetCursorShape(Console& console, uint8_t start_line, uint8_t end_line) {
  if (start_line == 0 && end_line == 0) {
    console.machine.SetCursorShape(platform::kCursorHiddenBit, 0);
  } else {
    console.machine.SetCursorShape(start_line, end_line);
  }
}

void ShowCursor(Console& console) {
  SetCursorShape(console, console.UnderlineStartLine, console.VideoSegment == 0xB000 ? 13 : 7);
}

void HideCursor(Console& console) { SetCursorShape(console, 0, 0); }

void BlinkOff(Console& console, uint8_t adapter_class) {
  if (adapter_class == 2) console.machine.WritePort(kCgaModePort, platform::kCgaModeText80);
  if (adapter_class == 3) console.machine.SetBlinkBios(false);
}

void BlinkOn(Console& console, uint8_t adapter_class) {
  if (adapter_class == 2)
    console.machine.WritePort(kCgaModePort, platform::kCgaModeText80 | platform::kCgaModeBlink);
  if (adapter_class == 3) console.machine.SetBlinkBios(true);
}

void VideoInit(Console& console) {
  if (CurrentVideoMode(console) == 7) {
    console.VideoSegment = 0xB000;
    console.SnowCheck = false;
  } else {
    console.VideoSegment = 0xB800;
    console.SnowCheck = !IsEgaOrVga(console);
  }
}

void CursorInit(Console& console) {
  console.UnderlineStartLine = console.VideoSegment == 0xB000 ? 12 : 6;
}

}  // namespace console
