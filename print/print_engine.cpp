// The print engine. The keyboard is polled once before every document byte so that Esc takes
// effect within one byte; page breaks wait for the end of a line, so a break never splits one.
#include "print/print_engine.h"

#include <array>

#include "console/console.h"
#include "console/messages.h"
#include "console/text_screen.h"
#include "platform/glyph_stand_ins.h"
#include "platform/key_codes.h"
#include "print/page_length.h"
#include "print/printer_codes.h"
#include "viewer/line_table.h"
#include "viewer/page_renderer.h"

namespace print {
namespace {

namespace keys = platform::keys;
constexpr int kHeaderNumberWidth = 73;
constexpr int kHeaderBlankLines = 5;
constexpr unsigned kHeaderLines = 1 + kHeaderBlankLines;
constexpr int kTabSpaces = 8;

struct StyleSequence {
  uint8_t code;
  EpsonSequence sequence;
};

constexpr std::array<StyleSequence, 4> kEpsonSequences = {{
    {viewer::kUnderlineOn, EpsonSequence("-\x01", 2)},
    {viewer::kUnderlineOff, EpsonSequence("-\x00", 2)},
    {viewer::kBoldOn, EpsonSequence("E", 1)},  // emphasized on
    {viewer::kBoldOff, EpsonSequence("F", 1)},
}};

// The emphasis kinds as bits of PrinterEmphasis, with the document codes that switch them.
struct Emphasis {
  uint8_t bit, on, off;
};

constexpr std::array<Emphasis, 3> kEmphases = {{
    {1, viewer::kUnderlineOn, viewer::kUnderlineOff},
    {2, viewer::kBoldOn, viewer::kBoldOff},
    {4, viewer::kItalicOn, viewer::kItalicOff},
}};

void WriteTab(OutputChannel& channel) {
  WriteText(channel, console::RepeatChar(' ', kTabSpaces).view());
}

// A byte the printer would take as a control code of its own (a CR, an Esc beginning a
// command, a form feed, a cancel) goes out as the plain stand-in of its glyph, as on a
// terminal that cannot show the glyph: the document prints, it never drives the printer.
bool IsPrinterControl(uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

void PrintCharToPrinter(const viewer::PrintSettings& settings, viewer::ViewerState& state,
                        OutputChannel& channel, uint8_t byte) {
  if (const auto sequence = EpsonSequenceFor(byte)) {
    SendEpsonSequence(state, channel, *sequence);
  } else if (byte == viewer::kItalicOn || byte == viewer::kItalicOff) {
    if (settings.EpsonCodes) {
      WriteByte(channel, kPrinterEsc);
      WriteNumber(channel, byte == viewer::kItalicOn ? 4 : 5, 0);
    }
  } else if (byte == viewer::kCR) {
    WriteLineEnd(channel);
  } else if (byte == viewer::kTab) {
    WriteTab(channel);
  } else if (IsPrinterControl(byte)) {
    WriteByte(channel, static_cast<uint8_t>(platform::Cp437StandIn(byte).ascii));
  } else {
    WriteByte(channel, byte);
  }
  if (!settings.EpsonCodes) return;
  for (const Emphasis& emphasis : kEmphases) {
    if (byte == emphasis.on) state.PrinterEmphasis |= emphasis.bit;
    if (byte == emphasis.off) state.PrinterEmphasis &= static_cast<uint8_t>(~emphasis.bit);
  }
}

// The codes that end the emphasis the printer has on, so that what it prints next (a page
// header, the next job) starts plain; the emphasis that was on is returned, for ResumeEmphasis.
uint8_t EndEmphasis(viewer::ViewerState& state, OutputChannel& channel) {
  const uint8_t was_on = state.PrinterEmphasis;
  for (const Emphasis& emphasis : kEmphases) {
    if ((was_on & emphasis.bit) != 0)
      PrintCharToPrinter(state.globals.Print, state, channel, emphasis.off);
  }
  return was_on;
}

void ResumeEmphasis(viewer::ViewerState& state, OutputChannel& channel, uint8_t emphasis_on) {
  for (const Emphasis& emphasis : kEmphases) {
    if ((emphasis_on & emphasis.bit) != 0)
      PrintCharToPrinter(state.globals.Print, state, channel, emphasis.on);
  }
}

// Line ends up to the top of the next form, of the length the job set with Esc C: so the next
// job starts at the top of a sheet. A length of 0, which the printer does not take, leaves it
// its default.
void FillLastPage(const viewer::ViewerState& state, OutputChannel& channel) {
  const unsigned form = state.PageLength == 0 ? kDefaultPageLength : state.PageLength;
  const unsigned used = (kHeaderLines + state.LineNo) % form;
  if (used == 0) return;
  for (unsigned line = used; line < form; ++line) WriteLineEnd(channel);
}

void PrintCharToFile(const viewer::PrintSettings& settings, OutputChannel& channel, uint8_t byte) {
  if (byte == viewer::kCR) {
    WriteLineEnd(channel);
  } else if (byte == viewer::kTab) {
    WriteTab(channel);
  } else if (!viewer::IsStyleCode(byte) || settings.StyleToFile) {
    WriteByte(channel, byte);
  }
}

// True when the job is to stop for the reader's Esc: a write was given up for it, or a waiting
// key is Esc. Consumes one waiting key otherwise, and the mouse's events, which are dropped
// as those keys are, so that none of them acts once the job is done.
bool CancelRequested(viewer::ViewerState& state, const OutputChannel& channel) {
  if (channel.GivenUp()) return true;
  while (console::TakePointerEvent(state.console)) {
  }
  if (!console::KeyAvailable(state.console)) return false;
  // An extended key is dropped whole: its scan code may be 27 (Alt-]), which is no Esc.
  return console::ReadPlainKey(state.console) == keys::kEsc;
}

// The status line in place of the banner, and the output closed. A write given up while the
// output was stuck was given up for an Esc that still waits: the keys up to it are consumed,
// as the test before each byte would have consumed them, so the key loop never sees it.
// A printer that still takes bytes gets the codes that end the emphasis on.
void EndCancelled(viewer::ViewerState& state, OutputChannel& channel) {
  if (channel.GivenUp()) {
    while (console::KeyAvailable(state.console) &&
           console::ReadPlainKey(state.console) != keys::kEsc) {
    }
  } else if (!state.globals.Print.ToFile) {
    EndEmphasis(state, channel);
  }
  viewer::ShowStatusLine(state);
  channel.Close();
}

// The output closed at the job's end or at a No to going on, the printer's emphasis ended; a
// job whose writes were given up ends as a cancelled one.
void EndOutput(viewer::ViewerState& state, OutputChannel& channel) {
  if (channel.GivenUp()) {
    EndCancelled(state, channel);
    return;
  }
  if (!state.globals.Print.ToFile) EndEmphasis(state, channel);
  channel.Close();
}

// Form feed, next page number, the optional pause and the next header, printed plain with the
// emphasis that was on resumed after it. False when the reader answered No to going on, or
// when the form feed was given up (no question is asked then).
bool BreakPage(viewer::ViewerState& state, OutputChannel& channel, const PrintRange& range) {
  const bool to_file = state.globals.Print.ToFile;
  if (!to_file) WriteByte(channel, kPrinterFormFeed);
  ++state.PageNo;
  if (channel.GivenUp()) return false;
  if (range.PauseEachPage) {
    if (!console::AskYesNo(state, "Continue with next page")) return false;
    console::ShowPrintBanner(state);
  }
  if (!to_file) {
    const uint8_t emphasis_on = EndEmphasis(state, channel);
    PrintPageHeader(state, channel);
    ResumeEmphasis(state, channel, emphasis_on);
  }
  state.LineNo = 0;
  return true;
}

void ReportDiskFull(viewer::ViewerState& state, OutputChannel& channel) {
  console::ConsoleWriteChar(state.console, console::kBell);
  console::ShowMessage(state, "Out of disk space");
  channel.Close();
}

}  // namespace

std::optional<EpsonSequence> EpsonSequenceFor(uint8_t style_code) {
  for (const StyleSequence& entry : kEpsonSequences) {
    if (entry.code == style_code) return entry.sequence;
  }
  return std::nullopt;
}

void SendEpsonSequence(viewer::ViewerState& state, OutputChannel& channel, EpsonSequence sequence) {
  if (!state.globals.Print.EpsonCodes) return;
  WriteByte(channel, kPrinterEsc);
  WriteText(channel, sequence);
}

bool PrintChar(viewer::ViewerState& state, OutputChannel& channel, uint8_t byte) {
  const viewer::PrintSettings& settings = state.globals.Print;
  channel.TakeError();  // what earlier writes left is not this byte's outcome
  if (settings.ToFile) {
    PrintCharToFile(settings, channel, byte);
  } else {
    PrintCharToPrinter(settings, state, channel, byte);
  }
  return channel.TakeError();
}

void PrintPageHeader(viewer::ViewerState& state, OutputChannel& channel) {
  WriteNumber(channel, state.PageNo, kHeaderNumberWidth);
  WriteText(channel, ".");
  WriteLineEnd(channel);
  for (int i = 0; i < kHeaderBlankLines; ++i) WriteLineEnd(channel);
}

void RunOutputPhase(viewer::ViewerState& state, OutputChannel& channel, const PrintRange& range) {
  const bool to_file = state.globals.Print.ToFile;
  // Wraps like the 16-bit field it is: a page length below 12 never breaks a page.
  const uint16_t lines_per_page = static_cast<uint16_t>(state.PageLength - 12);
  // Printer write failures are not acted on; a file that takes no more ends the job.
  const auto failed_on_file = [&](bool io_failed) { return to_file && io_failed; };

  state.LineNo = 0;
  state.LineStarted = false;
  state.PageNo = 1;
  state.PrinterEmphasis = 0;
  if (!to_file) PrintPageHeader(state, channel);

  for (uint16_t pos = range.RangeStart; pos <= range.RangeEnd; ++pos) {
    if (CancelRequested(state, channel)) {
      EndCancelled(state, channel);
      return;
    }
    if (state.LineNo == lines_per_page && !state.LineStarted && !BreakPage(state, channel, range)) {
      EndOutput(state, channel);
      return;
    }
    // A pick marker and its target digits never reach the output; style codes right behind
    // the marker do. The skip stays inside the range, so a text that ends in a marker prints
    // nothing past its end.
    if (viewer::DocByte(state, pos) == viewer::kPickMarker) {
      const auto target =
          viewer::ReadPrintedTarget(viewer::TextBytes(state), uint32_t{pos}, range.RangeEnd + 1u);
      for (uint32_t style = pos + 1; style < target.styles_end; ++style) {
        if (failed_on_file(PrintChar(state, channel, viewer::DocByte(state, style)))) {
          ReportDiskFull(state, channel);
          return;
        }
      }
      pos = static_cast<uint16_t>(target.past);
      if (pos > range.RangeEnd) break;
    }
    const uint8_t byte = viewer::DocByte(state, pos);
    if (failed_on_file(PrintChar(state, channel, byte))) {
      ReportDiskFull(state, channel);
      return;
    }
    state.LineStarted = true;
    if (byte == viewer::kCR) {
      ++state.LineNo;
      state.LineStarted = false;
    }
  }

  if (!to_file) {
    EndEmphasis(state, channel);
    FillLastPage(state, channel);
  }
  EndOutput(state, channel);
}

}  // namespace print
