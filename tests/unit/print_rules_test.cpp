// The print dialog's two rules that need no screen: the conversion of the typed page length
// and the readiness test on the parallel port's status byte.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/number_text.h"
#include "print/print_dialog.h"
#include "tests/support/test_machine.h"

namespace {

TEST(NumberText, Conversion) {
  struct Case {
    std::string text;
    std::optional<int32_t> number;
  };
  const Case cases[] = {
      {"66", 66},      {" 72", 72},      {"  +13", 13},   {"-5", -5},       {"0", 0},
      {"$42", 66},     {"$ff", 255},     {"$C7", 199},    {"-$10", -16},    {"+$1a", 26},
      {"", {}},        {"   ", {}},      {"+", {}},       {"-", {}},        {"$", {}},
      {"-$", {}},      {"72 ", {}},      {"abc", {}},     {"7 2", {}},      {"12a", {}},
      {"$4g", {}},     {"--1", {}},      {"$-1", {}},     {"1.5", {}},      {"99999", 99999},
      {"99999999999999999999", {}}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"2147483648", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(console::ParseSignedNumber(c.text), c.number);
  }
}

TEST(PrinterReadyTest, OnlyNotBusySelectedWithoutPaperOutOrErrorIsReady) {
  struct Case {
    uint8_t status;
    bool ready;
  };
  const Case cases[] = {
      {0x90, true},   // not busy, selected
      {0xD7, true},   // acknowledge and the low bits do not count
      {0x10, false},  // busy
      {0x80, false},  // not selected
      {0xB0, false},  // out of paper
      {0x98, false},  // I/O error
      {0x00, false},  // no printer answering
      {0xFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    testing_support::TestMachine machine;
    machine.printer_status = c.status;
    EXPECT_EQ(print::PrinterReady(machine), c.ready);
  }
}

}  // namespace
