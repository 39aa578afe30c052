// The print dialog. Questions are written from column 1 of the bottom row in PromptAttr and
// cover only their own cells. Nothing is opened before the reader has answered everything:
// every way out of the dialog before the output is opened leaves nothing open or written.
#include "print/print_dialog.h"

#include <algorithm>
#include <string_view>

#include "console/line_editor.h"
#include "console/messages.h"
#include "console/text_screen.h"
#include "platform/key_codes.h"
#include "print/output_channel.h"
#include "print/page_length.h"
#include "print/print_engine.h"
#include "print/printer_codes.h"
#include "viewer/key_event.h"
#include "viewer/page_renderer.h"

namespace print {
namespace {

namespace keys = platform::keys;
constexpr std::string_view kPrinterName = "LPT1";
constexpr std::string_view kDefaultFileName = "OUTFILE";
constexpr int kFileFieldColumn = 15;
constexpr int kFileFieldLength = 28;

// Waits for Esc or one of the two letters (either case) and returns it upper-cased. Extended
// keys are read whole, so that Down (scan code 80) is not taken for "P".
uint8_t AwaitChoice(viewer::ViewerState& state, uint8_t first, uint8_t second) {
  for (;;) {
    const bool typed_ahead = console::KeyTypedAhead(state);
    const uint8_t key = viewer::UpperCase(console::ReadPlainKey(state.console));
    if (key == keys::kEsc || key == first || key == second) {
      console::EndPromptLine(state, key, typed_ahead);
      return key;
    }
  }
}

// The screen's range: from the start of the line on the first text row to the CR that ends
// the line on the bottom text row, or to the end of the text when that is the last line or
// the screen shows past it.
void SetScreenRange(const viewer::ViewerState& state, PrintRange& range) {
  const int top_line = std::max(1, state.BottomLine - state.globals.ScreenRows + 3);
  range.RangeStart = state.LineTable[top_line];
  range.RangeEnd = state.BottomLine >= state.LineCount
                       ? state.TextEnd
                       : static_cast<uint16_t>(state.LineTable[state.BottomLine + 1] - 1);
}

void SendToFile(viewer::ViewerState& state, PrintRange& range) {
  platform::Machine& machine = state.console.machine;
  state.globals.Print.StyleToFile =
      console::AskYesNo(state, "Send special style characters to file");
  console::WritePrompt(state, "Send to file: ");
  const console::ShortString name =
      console::EditLine(state, kFileFieldColumn, state.globals.ScreenRows, kDefaultFileName,
                        kFileFieldLength, state.globals.EditResult);
  if (state.globals.EditResult == 0) return;
  viewer::ShowStatusLine(state);

  if (machine.FileExists(name.view()) &&
      !console::AskYesNo(state, "File already exists.  Overwrite")) {
    return;
  }
  if (!machine.OpenOutput(name.view())) {
    console::ShowMessage(state, "File not found");
    return;
  }
  MachineSink sink(machine);
  OutputChannel channel(sink);
  console::ShowBanner(state, "  SENDING TO FILE ");
  RunOutputPhase(state, channel, range);
}

void ReportNotReady(viewer::ViewerState& state) {
  console::ConsoleWriteChar(state.console, console::kBell);
  console::ShowMessage(state, "   PRINTER NOT READY   ");
}

void SendToPrinter(viewer::ViewerState& state, PrintRange& range) {
  platform::Machine& machine = state.console.machine;
  if (!state.globals.Print.ScreenOnly) {
    if (!AskPageLength(state)) return;
    viewer::ShowStatusLine(state);
    range.PauseEachPage = console::AskYesNo(state, "Pause after each page");
  }
  state.globals.Print.EpsonCodes = console::AskYesNo(state, "Send standard Epson printer codes");
  console::ShowPrintBanner(state);

  // A printer that cannot be opened after all (it went away since the readiness test) is not
  // ready either; one that fails later takes the job's writes as failures, which the printer
  // path does not act on.
  if (!machine.OpenOutput(kPrinterName)) {
    ReportNotReady(state);
    return;
  }
  MachineSink sink(machine);
  OutputChannel channel(sink);
  const uint8_t page_length_command[] = {kPrinterEsc, kSetPageLength, state.PageLength};
  channel.WriteBytes(page_length_command, sizeof page_length_command);
  RunOutputPhase(state, channel, range);
}

}  // namespace

bool PrinterReady(platform::Machine& machine) {
  return (machine.PrinterStatus() & kPrinterStatusMask) == kPrinterReadyBits;
}

void PrintJob(viewer::ViewerState& state) {
  viewer::PrintSettings& settings = state.globals.Print;
  PrintRange range{state.FirstTextPos, state.TextEnd, false};

  if (state.globals.FileAllowed) {
    console::WritePrompt(state, "Send to <P>rinter or <F>ile ? ");
    const uint8_t key = AwaitChoice(state, 'P', 'F');
    if (key == keys::kEsc) return;
    settings.ToFile = key == 'F';
    viewer::ShowStatusLine(state);
  } else {
    settings.ToFile = false;
  }

  console::WritePrompt(state, "<S>creen only or <W>hole manuscript ? ");
  const uint8_t key = AwaitChoice(state, 'S', 'W');
  if (key == keys::kEsc) return;
  settings.ScreenOnly = key == 'S';
  if (settings.ScreenOnly) SetScreenRange(state, range);
  viewer::ShowStatusLine(state);

  if (!settings.ToFile && !PrinterReady(state.console.machine)) {
    ReportNotReady(state);
    return;
  }
  if (settings.ToFile) {
    SendToFile(state, range);
  } else {
    SendToPrinter(state, range);
  }
}

}  // namespace print
