// What the bytes of a DocumentText mean: line ends, TABs, the style codes, pick markers and
// their targets, the title line's kinds and the text's limits. The viewer, the printing and
// the author tools all read the text by these words.
//
// A pick target is a marker (15) followed by the digits of a line number. Three readers pass
// over it, and they differ on purpose in what follows the marker:
//   drawn   the page and every text made from it: the marker and the digits straight after
//           it take no column; style codes right behind the marker end the target, so
//           digits after them are shown.
//   hidden  find: style codes right behind the marker are passed as well, and the digits
//           after them are hidden too, so no byte of a target is ever compared.
//   printed the printer stream: the same bytes as hidden leave the stream, except the style
//           codes, which reach the printer as the emphasis they switch.
// The rules take the text through byte_at(position) and never read at or past end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace viewer {

inline constexpr uint8_t kCR = 13;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kPickMarker = 15;
inline constexpr uint8_t kUnderlineOn = 3, kUnderlineOff = 4;
inline constexpr uint8_t kBoldOff = 5, kBoldOn = 6;
inline constexpr uint8_t kItalicOn = 16, kItalicOff = 17;

inline constexpr int kTabColumns = 8;
inline constexpr std::size_t kMaxTextBytes = 29999;  // the byte after the final CR is padding
inline constexpr std::size_t kMaxLines = 6998;       // lines ending in CR that the line table holds

inline constexpr bool IsStyleCode(uint8_t byte) {
  return byte == kUnderlineOn || byte == kUnderlineOff || byte == kBoldOff || byte == kBoldOn ||
         byte == kItalicOn || byte == kItalicOff;
}
// The style codes that switch emphasis on; the others switch it off.
inline constexpr bool IsStyleOn(uint8_t byte) {
  return byte == kUnderlineOn || byte == kBoldOn || byte == kItalicOn;
}
inline constexpr bool IsDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }

// The first byte of a text that has a title line: '#' a title only, 'p' printing allowed,
// 'f' printing and file export allowed.
inline constexpr bool IsTitleKind(uint8_t byte) {
  return byte == '#' || byte == 'p' || byte == 'f';
}

template <typename ByteAt, typename Position>
Position PastDigits(const ByteAt& byte_at, Position position, Position end) {
  while (position < end && IsDigit(byte_at(position))) ++position;
  return position;
}

template <typename ByteAt, typename Position>
Position PastStyleCodes(const ByteAt& byte_at, Position position, Position end) {
  while (position < end && IsStyleCode(byte_at(position))) ++position;
  return position;
}

// The first position after the target whose marker is at marker, as the page draws it.
template <typename ByteAt, typename Position>
Position PastDrawnTarget(const ByteAt& byte_at, Position marker, Position end) {
  return PastDigits(byte_at, static_cast<Position>(marker + 1), end);
}

// The first position after the target whose marker is at marker, as find passes over it.
template <typename ByteAt, typename Position>
Position PastHiddenTarget(const ByteAt& byte_at, Position marker, Position end) {
  return PastDigits(byte_at, PastStyleCodes(byte_at, static_cast<Position>(marker + 1), end), end);
}

// A target as the printer stream takes it: the style codes from marker + 1 up to styles_end
// are printed, and printing goes on at past.
template <typename Position>
struct PrintedTarget {
  Position styles_end;
  Position past;
};

template <typename ByteAt, typename Position>
PrintedTarget<Position> ReadPrintedTarget(const ByteAt& byte_at, Position marker, Position end) {
  const Position styles_end = PastStyleCodes(byte_at, static_cast<Position>(marker + 1), end);
  return {styles_end, PastDigits(byte_at, styles_end, end)};
}

}  // namespace viewer
