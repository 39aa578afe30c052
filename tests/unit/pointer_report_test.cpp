// Mouse reports through the whole key decoder: what comes out is pointer events and the keys
// typed around them, never a byte of a report as a key, also when a read splits a report.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace terminal {
namespace {

using platform::PointerAction;
using platform::PointerEvent;

// What the decoder gave: keys as text ("a", "<0,80>") and pointer events.
struct Output {
  std::string keys;
  std::vector<PointerEvent> pointers;
  bool operator==(const Output&) const = default;
};

void PrintTo(const Output& output, std::ostream* os) {
  *os << "keys \"" << output.keys << "\", pointers";
  for (const PointerEvent& event : output.pointers) {
    *os << " {" << static_cast<int>(event.action) << " button " << int{event.button} << " at "
        << event.column << "," << event.row << "}";
  }
}

void Collect(const DecodedKeys& decoded, Output& output) {
  for (std::size_t i = 0; i < decoded.count; ++i) {
    const Key& key = decoded.keys[i];
    if (key.kind == KeyKind::kPointer) {
      output.pointers.push_back(key.pointer);
    } else if (key.kind == KeyKind::kExtended) {
      output.keys += "<0," + std::to_string(key.code) + ">";
    } else {
      output.keys += static_cast<char>(key.code);
    }
  }
}

Output Decode(const std::string& input) {
  KeyDecoder decoder;
  Output output;
  for (char byte : input) Collect(FeedKeyByte(decoder, static_cast<uint8_t>(byte), 0), output);
  return output;
}

PointerEvent Event(PointerAction action, int column, int row, uint8_t button = 0) {
  return {action, button, column, row};
}

struct Case {
  const char* name;
  std::string input;
  std::vector<PointerEvent> pointers;
  std::string keys;
};

const Case kCases[] = {
    {"left press", "\x1b[<0;10;5M", {Event(PointerAction::kPress, 10, 5)}, ""},
    {"left release", "\x1b[<0;10;5m", {Event(PointerAction::kRelease, 10, 5)}, ""},
    {"right press", "\x1b[<2;1;1M", {Event(PointerAction::kPress, 1, 1, 2)}, ""},
    {"middle release", "\x1b[<1;3;4m", {Event(PointerAction::kRelease, 3, 4, 1)}, ""},
    {"drag with the left button", "\x1b[<32;11;5M", {Event(PointerAction::kDrag, 11, 5)}, ""},
    {"wheel up", "\x1b[<64;40;12M", {Event(PointerAction::kWheelUp, 40, 12)}, ""},
    {"wheel down", "\x1b[<65;40;12M", {Event(PointerAction::kWheelDown, 40, 12)}, ""},
    // Shift (4), Meta (8) and Ctrl (16) change nothing: each bit alone and with the others,
    // on a press, a release, a drag and the wheel.
    {"shift press", "\x1b[<4;2;3M", {Event(PointerAction::kPress, 2, 3)}, ""},
    {"meta press", "\x1b[<8;2;3M", {Event(PointerAction::kPress, 2, 3)}, ""},
    {"ctrl press", "\x1b[<16;2;3M", {Event(PointerAction::kPress, 2, 3)}, ""},
    {"shift meta ctrl press", "\x1b[<28;2;3M", {Event(PointerAction::kPress, 2, 3)}, ""},
    {"shift right press", "\x1b[<6;2;3M", {Event(PointerAction::kPress, 2, 3, 2)}, ""},
    {"meta middle release", "\x1b[<9;2;3m", {Event(PointerAction::kRelease, 2, 3, 1)}, ""},
    {"ctrl release", "\x1b[<16;2;3m", {Event(PointerAction::kRelease, 2, 3)}, ""},
    {"meta drag", "\x1b[<40;2;3M", {Event(PointerAction::kDrag, 2, 3)}, ""},
    {"shift wheel up", "\x1b[<68;2;3M", {Event(PointerAction::kWheelUp, 2, 3)}, ""},
    {"meta wheel down", "\x1b[<73;2;3M", {Event(PointerAction::kWheelDown, 2, 3)}, ""},
    {"ctrl wheel down", "\x1b[<81;2;3M", {Event(PointerAction::kWheelDown, 2, 3)}, ""},
    {"coordinates past the page",
     "\x1b[<0;300;1000M",
     {Event(PointerAction::kPress, 300, 1000)},
     ""},
    {"keys around a report", "a\x1b[<0;2;3Mb", {Event(PointerAction::kPress, 2, 3)}, "ab"},
    {"two reports in a row",
     "\x1b[<65;1;1M\x1b[<65;1;1M",
     {Event(PointerAction::kWheelDown, 1, 1), Event(PointerAction::kWheelDown, 1, 1)},
     ""},
    {"report then a key sequence",
     "\x1b[<0;9;9m\x1b[B",
     {Event(PointerAction::kRelease, 9, 9)},
     "<0,80>"},
    // Reports the program has no use for, and malformed ones, leave nothing behind.
    {"move without a button", "\x1b[<35;10;5M", {}, ""},
    {"ctrl move without a button", "\x1b[<51;10;5M", {}, ""},
    // A release (m) of what cannot be released: the wheel, a drag, no button.
    {"wheel up released", "\x1b[<64;10;5m", {}, ""},
    {"wheel down released", "\x1b[<65;10;5m", {}, ""},
    {"shift wheel released", "\x1b[<69;10;5m", {}, ""},
    {"drag released", "\x1b[<32;10;5m", {}, ""},
    {"release without a button", "\x1b[<3;10;5m", {}, ""},
    {"wheel sideways", "\x1b[<66;10;5M\x1b[<67;10;5M", {}, ""},
    {"extra buttons", "\x1b[<128;10;5M", {}, ""},
    {"column 0", "\x1b[<0;0;5M", {}, ""},
    {"two numbers", "\x1b[<0;5M", {}, ""},
    {"four numbers", "\x1b[<0;5;5;5M", {}, ""},
    {"empty number", "\x1b[<0;;5M", {}, ""},
    {"overlong report", "\x1b[<0;" + std::string(30, '9') + ";5Mq", {}, "q"},
    {"huge coordinate", "\x1b[<0;99999999;5M", {Event(PointerAction::kPress, 99999, 5)}, ""},
    // The old X10 form: "Esc [ M" and three raw bytes, here a press at column 50, row 3.
    {"x10 report dropped", "\x1b[M 2#x", {}, "x"},
    {"x10 bytes that look like keys",
     "\x1b[M!1\x1b"
     "5",
     {},
     "5"},
    {"x10 high coordinates",
     "\x1b[M\x20\xff\xfe"
     "a",
     {},
     "a"},
};

TEST(PointerReport, DecoderTable) {
  for (const Case& test : kCases) {
    EXPECT_EQ(Decode(test.input), (Output{test.keys, test.pointers})) << test.name;
  }
}

Output Feed(KeyDecoder& decoder, std::string_view bytes, long now_ms) {
  Output output;
  for (char byte : bytes) Collect(FeedKeyByte(decoder, static_cast<uint8_t>(byte), now_ms), output);
  return output;
}

// A report cut anywhere into two reads. Past "Esc [" an SGR report's first part waits for the
// rest far longer than a lone Esc does; an old-style one, whose raw bytes could be any key,
// only as long, so that the keys typed after a report cut short act. Should the wait run out,
// the part is dropped and so is the rest when it comes soon after: no digit or letter of it
// is a key. Only a key pressed after that is one again, an Esc too.
TEST(PointerReport, SplitAcrossReadsAtEveryByte) {
  for (const std::string report : {"\x1b[<65;12;7M", "\x1b[M 2#"}) {
    const bool sgr = report[2] == '<';
    const long wait = sgr ? kSequenceWaitMs : kDefaultEscWaitMs;
    const std::string after = "x";
    for (std::size_t cut = 3; cut < report.size(); ++cut) {
      const std::string first = report.substr(0, cut), rest = report.substr(cut) + after;
      KeyDecoder decoder;
      Output output = Feed(decoder, first, 0);
      EXPECT_TRUE(HasPendingKeyBytes(decoder) && !PendingMayBeAKey(decoder)) << cut;
      EXPECT_EQ(KeyDeadline(decoder), wait) << cut;
      KeyDecoder given_up = decoder;
      const long late = sgr ? kDefaultEscWaitMs * 10 : wait - 1;  // long past a lone Esc's wait
      const Output joined = Feed(decoder, rest, late);
      output.keys += joined.keys;
      output.pointers.insert(output.pointers.end(), joined.pointers.begin(), joined.pointers.end());
      const std::vector<PointerEvent> event =
          sgr ? std::vector{Event(PointerAction::kWheelDown, 12, 7)} : std::vector<PointerEvent>{};
      EXPECT_EQ(output, (Output{after, event})) << report.substr(1) << " cut at " << cut;

      EXPECT_EQ(SettleKeys(given_up, wait).count, 0u) << cut;
      EXPECT_EQ(Feed(given_up, rest, wait + 1), (Output{after, {}}))
          << report.substr(1) << " given up at " << cut;
      EXPECT_EQ(Feed(given_up, "5", 3 * kSequenceWaitMs), (Output{"5", {}})) << cut;
    }
  }
}

// An old-style report cut short for good: the keys typed after it act once a lone Esc's wait
// is over, an Esc among them (it is a raw byte of a report only while one is under way).
TEST(PointerReport, KeysAfterAnOldStyleReportCutShortAct) {
  for (const std::string part : {"\x1b[M", "\x1b[M ", "\x1b[M 2"}) {
    KeyDecoder decoder;
    EXPECT_EQ(Feed(decoder, part, 0), Output{}) << part.substr(1);
    EXPECT_EQ(SettleKeys(decoder, kDefaultEscWaitMs).count, 0u) << part.substr(1);
    EXPECT_FALSE(HasPendingKeyBytes(decoder));
    EXPECT_EQ(Feed(decoder, "q", 2 * kDefaultEscWaitMs + 50), (Output{"q", {}})) << part.substr(1);
    Output esc = Feed(decoder, "\x1b", 2 * kDefaultEscWaitMs + 100);
    Collect(SettleKeys(decoder, 3 * kDefaultEscWaitMs + 100), esc);
    EXPECT_EQ(esc, (Output{"\x1b", {}})) << part.substr(1);
  }
}

}  // namespace
}  // namespace terminal
