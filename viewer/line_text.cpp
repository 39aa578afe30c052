// A line is walked twice: once to find where its words begin and end and which picks it
// holds, once to write it. Both walks see the bytes the page shows, in the page's order.
#include "viewer/line_text.h"

#include <array>

#include "platform/glyph_stand_ins.h"
#include "viewer/document_bytes.h"
#include "viewer/menu_picks.h"

namespace viewer {
namespace {

constexpr uint8_t kFirstFrameGlyph = 0xB0;  // the shades, box drawing and blocks of code page 437
constexpr uint8_t kLastFrameGlyph = 0xDF;

bool IsFrame(uint8_t byte) { return byte >= kFirstFrameGlyph && byte <= kLastFrameGlyph; }
bool IsBlank(uint8_t byte) { return byte == ' ' || byte == kTab || byte == 0; }

// Positions begin..end - 1 of the text, and whether style codes and hidden targets in them
// are left out (document lines) or shown as glyphs (the title).
struct Span {
  uint32_t begin, end;
  bool leaves_out_codes;
};

template <typename Visit>
void ForEachShownByte(const ViewerState& state, Span span, Visit visit) {
  for (uint32_t position = span.begin; position < span.end;) {
    const uint8_t byte = DocByte(state, position);
    if (span.leaves_out_codes && byte == kPickMarker) {
      position = PastDrawnTarget(TextBytes(state), position, span.end);
      continue;
    }
    if (!span.leaves_out_codes || !IsStyleCode(byte)) visit(position, byte);
    ++position;
  }
}

// A byte as plain text: a TAB its eight blanks, a frame glyph or a byte the teletype acts on
// (the bell, the line feed) its ASCII stand-in, the byte 0 a blank.
void WriteShownByte(console::Console& con, uint8_t byte) {
  if (byte == kTab) {
    for (int i = 0; i < kTabColumns; ++i) console::ConsoleWriteChar(con, ' ');
  } else if (byte == 0) {
    console::ConsoleWriteChar(con, ' ');
  } else if (IsFrame(byte) || byte == console::kBell || byte == console::kLineFeed) {
    console::ConsoleWriteChar(con, static_cast<uint8_t>(platform::Cp437StandIn(byte).ascii));
  } else {
    console::ConsoleWriteChar(con, byte);
  }
}

void WritePickNote(console::Console& con, const std::array<bool, 10>& picks) {
  int count = 0;
  for (const bool pick : picks) count += pick;
  if (count == 0) return;
  console::ConsoleWrite(con, count == 1 ? "  (pick " : "  (picks ");
  bool first = true;
  for (int digit = 1; digit <= 9; ++digit) {
    if (!picks[digit]) continue;
    if (!first) console::ConsoleWrite(con, ", ");
    console::ConsoleWriteChar(con, static_cast<uint8_t>('0' + digit));
    first = false;
  }
  console::ConsoleWrite(con, ")");
}

bool WriteSpan(ViewerState& state, Span span, MatchMarks marks) {
  uint32_t first_word = 0, last_word = 0;
  bool frames = false;
  std::array<bool, 10> picks{};
  ForEachShownByte(state, span, [&](uint32_t position, uint8_t byte) {
    if (IsFrame(byte)) frames = true;
    if (IsFrame(byte) || IsBlank(byte)) return;
    if (first_word == 0) first_word = position;
    last_word = position;
    if (span.leaves_out_codes && byte >= '1' && byte <= '9' &&
        MarkerOfPickDigit(state, position) != 0) {
      picks[byte - '0'] = true;
    }
  });
  if (first_word == 0 && frames) return false;

  console::Console& con = state.console;
  console::StartOutputLine(con);
  bool marking = false;
  ForEachShownByte(state, span, [&](uint32_t position, uint8_t byte) {
    if (position == marks.first) {
      console::ConsoleWrite(con, kMatchOpen);
      marking = true;
    }
    if (first_word != 0 && position <= last_word && (position >= first_word || IsBlank(byte)))
      WriteShownByte(con, byte);
    if (marking && position == marks.last) {
      console::ConsoleWrite(con, kMatchClose);
      marking = false;
    }
  });
  if (marking) console::ConsoleWrite(con, kMatchClose);
  WritePickNote(con, picks);
  console::ConsoleWriteLineEnd(con);
  return true;
}

// The first position past the line that begins at the position: its CR, or past the text.
uint32_t LineEnd(const ViewerState& state, uint32_t begin) {
  uint32_t position = begin;
  while (position <= state.TextEnd && DocByte(state, position) != kCR) ++position;
  return position;
}

}  // namespace

bool WriteDocumentLine(ViewerState& state, uint16_t line, MatchMarks marks) {
  const uint32_t begin = state.LineTable[line];
  return WriteSpan(state, {begin, LineEnd(state, begin), true}, marks);
}

void WriteTitleText(ViewerState& state) {
  if (state.FirstTextPos <= 1) return;
  WriteSpan(state, {2, static_cast<uint32_t>(state.FirstTextPos - 1), false}, {});
}

}  // namespace viewer
