// Where NOLVEX_PRINTER sends the printer's bytes, and the Linux printer driver's port status
// as the PC's printer status byte.
#include "platform/terminal/printer_setting.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

TEST(PrinterSetting, ParsesRoutes) {
  struct Case {
    const char* value;
    PrinterRoute route;
    const char* target;
  };
  const Case cases[] = {
      {nullptr, PrinterRoute::kSystemDefault, ""},
      {"", PrinterRoute::kSystemDefault, ""},
      {"/dev/usb/lp0", PrinterRoute::kPath, "/dev/usb/lp0"},
      {"out file.prn", PrinterRoute::kPath, "out file.prn"},  // a path as written, spaces kept
      {"|lp -d queue -o raw", PrinterRoute::kCommand, "lp -d queue -o raw"},
      {"|  cat > /tmp/x", PrinterRoute::kCommand, "cat > /tmp/x"},
      {"|", PrinterRoute::kNone, ""},
      {"| \t", PrinterRoute::kNone, ""},
      {" |lp", PrinterRoute::kPath, " |lp"},  // only a leading bar makes a command
  };
  for (const Case& c : cases) {
    const PrinterSetting setting = ParsePrinterSetting(c.value);
    EXPECT_EQ(setting.route, c.route) << (c.value ? c.value : "(unset)");
    EXPECT_EQ(setting.target, c.target) << (c.value ? c.value : "(unset)");
  }
}

TEST(PrinterSetting, PortStatusBecomesThePcStatusByte) {
  // Port register: 80h not busy, 40h acknowledge, 20h paper out, 10h selected, 08h error line
  // (active low); the low three bits are not status. The PC's byte has the error bit active high.
  const struct {
    int port;
    uint8_t pc;
  } cases[] = {
      {0x98, 0x90},  // ready
      {0xD8, 0xD0},  // ready, acknowledged
      {0x9F, 0x90},  // the low bits are dropped
      {0x18, 0x10},  // busy
      {0xB8, 0xB0},  // out of paper
      {0x88, 0x80},  // not selected (off line)
      {0x90, 0x98},  // error line low: I/O error
      {0x00, 0x08},  // nothing answering: every line low
  };
  for (const auto& c : cases) EXPECT_EQ(PcStatusFromPortStatus(c.port), c.pc) << c.port;
}

TEST(PrinterSetting, SpoolerAnswer) {
  EXPECT_TRUE(SpoolerCanPrint("scheduler is running\nsystem default destination: office\n"));
  // lp refuses a job without a destination: nothing would be printed.
  EXPECT_FALSE(SpoolerCanPrint("scheduler is running\nno system default destination\n"));
  EXPECT_FALSE(SpoolerCanPrint("scheduler is running\n"));
  EXPECT_FALSE(SpoolerCanPrint("scheduler is not running\nno system default destination\n"));
  EXPECT_FALSE(SpoolerCanPrint(""));
}

TEST(PrinterSetting, ProgramOfACommand) {
  EXPECT_EQ(CommandProgram("lp -d queue"), "lp");
  EXPECT_EQ(CommandProgram("  /usr/bin/lpr -P x"), "/usr/bin/lpr");
  EXPECT_EQ(CommandProgram("cat > /tmp/out"), "cat");
  // The shell decides about these: no program is looked up.
  EXPECT_EQ(CommandProgram("LANG=C lp"), "");
  EXPECT_EQ(CommandProgram("\"my spooler\" -x"), "");
  EXPECT_EQ(CommandProgram("exec lp"), "");
  EXPECT_EQ(CommandProgram("$SPOOLER"), "");
}

}  // namespace
}  // namespace terminal
