// The Windows side's text: UTF-16 from and to UTF-8 with what cannot be converted replaced,
// and a name typed in code page 437 as Windows spells it. Also the spooler's printer states as
// the PC's printer status byte.
#include <gtest/gtest.h>

#include "platform/pc_answers.h"
#include "platform/windows/spooler_status.h"
#include "platform/windows/wide_text.h"

namespace {

TEST(WideText, Utf16AndUtf8BothWays) {
  EXPECT_EQ(windows::Utf8FromUtf16(u"R\u00e9sum\u00e9 \u2554 \U0001F600"),
            "R\xc3\xa9sum\xc3\xa9 \xe2\x95\x94 \xf0\x9f\x98\x80");
  EXPECT_EQ(windows::Utf16FromUtf8("R\xc3\xa9sum\xc3\xa9 \xe2\x95\x94 \xf0\x9f\x98\x80"),
            u"R\u00e9sum\u00e9 \u2554 \U0001F600");
  // A lone surrogate, which a Windows name may hold, either half.
  EXPECT_EQ(windows::Utf8FromUtf16(std::u16string{u'a', 0xD800, u'b', 0xDC00}),
            "a\xef\xbf\xbd"
            "b\xef\xbf\xbd");
  // Bytes that are no UTF-8: a stray continuation, an overlong form, a cut sequence.
  EXPECT_EQ(windows::Utf16FromUtf8("a\x80"
                                   "b\xc0\xaf"
                                   "c\xe2\x95"),
            u"a\uFFFDb\uFFFD\uFFFDc\uFFFD\uFFFD");
}

TEST(WideText, ANameTypedInCodePage437) {
  EXPECT_EQ(windows::Utf16FromCp437("R\x82sum\x82.txt"), u"R\u00e9sum\u00e9.txt");
  EXPECT_EQ(windows::Utf16FromCp437("C:\\out\\\x9b\xe1.prn"), u"C:\\out\\\u00a2\u00df.prn");
}

TEST(SpoolerStatus, PrinterStatesAsThePcsStatusByte) {
  struct Case {
    uint32_t status;
    uint8_t pc_status;
  } cases[] = {
      {0, platform::kPrinterReady},
      {0x00000001, platform::kPrinterReady},  // paused: the job waits in the spooler
      {windows::kSpoolerPaperOut, 0xB0},
      {windows::kSpoolerOffline, 0x80},
      {windows::kSpoolerNotAvailable, 0x80},
      {windows::kSpoolerPaperJam, platform::kPrinterFailed},
      {windows::kSpoolerDoorOpen | windows::kSpoolerOffline, 0x80},
      {windows::kSpoolerError, platform::kPrinterFailed},
  };
  for (const Case& c : cases)
    EXPECT_EQ(windows::PcStatusFromSpoolerStatus(c.status), c.pc_status) << std::hex << c.status;
}

}  // namespace
