// The old PC's answers that are the same on every machine: the video BIOS's presets, the CGA's
// ports and their bits, the cursor and blink switches the program sets, and the printer
// service's status bytes. platform::Machine holds the switches for every machine, so a machine
// only reads them when it shows a frame; nothing here depends on a host.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// What the video BIOS answers about the display, fixed for the machine's life. The presets
// are the displays the viewer recognises; a modern display is the colour VGA or, without
// colours, the monochrome one.
struct VideoBios {
  uint8_t mode = 3;                                // 3 colour text, 7 monochrome
  std::optional<uint8_t> display_combination = 8;  // active display code, if answered
  std::optional<uint8_t> ega_information = 0;      // 0 colour, 1 mono; empty: no EGA
  uint16_t equipment_word = 0x0020;
  bool answers_state_size = true;  // the VGA state-size function responds
  bool answers_addressing = true;  // the EGA/VGA addressing function responds

  static VideoBios VgaColour() { return {}; }
  static VideoBios Monochrome() { return {7, 1, std::nullopt, 0x0030, false, false}; }
  static VideoBios Cga() { return {3, std::nullopt, std::nullopt, 0x0020, false, false}; }
};

// The CGA's mode register and status port. The console takes them only on a CGA, for the
// blink switch and for writes without snow.
inline constexpr uint16_t kCgaModePort = 0x3D8;
inline constexpr uint16_t kCrtStatusPort = 0x3DA;
inline constexpr uint8_t kCgaModeText80 = 0x09;  // mode register: 80-column text, video on
inline constexpr uint8_t kCgaModeBlink = 0x20;   // mode register: blinking, else bright backgrounds
inline constexpr uint8_t kHorizontalRetrace = 0x01, kVerticalRetrace = 0x08;  // status port bits

// A cursor shape whose start line has this bit shows no cursor.
inline constexpr uint8_t kCursorHiddenBit = 0x20;

// What the program set on the display, shown with every frame.
struct DisplaySwitches {
  bool blinking = true;  // the PC starts with blinking on; off: bright backgrounds
  uint8_t cursor_start = 6, cursor_end = 7;
  int cursor_column = 1, cursor_row = 1;  // as set, which may lie off the page
  bool CursorVisible() const { return (cursor_start & kCursorHiddenBit) == 0; }
};

// Status bytes as the PC's printer service gives them: bit 7 not busy, bit 5 out of paper,
// bit 4 selected, bit 3 I/O error; the print dialog judges them.
inline constexpr uint8_t kPrinterReady = 0x90;
inline constexpr uint8_t kPrinterAbsent = 0x30;  // what an empty port answers: not ready
inline constexpr uint8_t kPrinterFailed = 0x08;  // the device is there but cannot be used

}  // namespace platform
