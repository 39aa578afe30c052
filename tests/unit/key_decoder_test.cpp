// The terminal's key sequences decoded into the PC's keyboard bytes. Each case feeds the bytes
// a terminal sends, optionally lets the Esc wait pass, and compares the keyboard bytes: a
// character, or 0 and a scan code; kBreak stands for a Ctrl-Break request, kSuspend for a
// suspend. The clock is explicit: the deadline cases give every byte its time. Mouse reports
// have their own table (pointer_report_test.cpp).
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/esc_wait.h"

namespace terminal {
namespace {

constexpr int kBreak = -1;
constexpr int kSuspend = -2;
constexpr int kAnswer = -3;
constexpr int kPointer = -4;

void Collect(const DecodedKeys& keys, std::vector<int>& bytes) {
  for (std::size_t i = 0; i < keys.count; ++i) {
    const Key key = keys.keys[i];
    switch (key.kind) {
      case KeyKind::kCharacter:
        bytes.push_back(key.code);
        break;
      case KeyKind::kExtended:
        bytes.push_back(0);
        bytes.push_back(key.code);
        break;
      case KeyKind::kBreak:
        bytes.push_back(kBreak);
        break;
      case KeyKind::kSuspend:
        bytes.push_back(kSuspend);
        break;
      case KeyKind::kModeReport:  // answers: terminal_answers_test.cpp
      case KeyKind::kKeyboardFlags:
      case KeyKind::kTerminalKind:
        bytes.push_back(kAnswer);
        break;
      case KeyKind::kPointer:
        bytes.push_back(kPointer);
        break;
    }
  }
}

std::vector<int> Decode(const std::string& input, bool timeout, bool utf8 = true) {
  KeyDecoder decoder;
  decoder.utf8 = utf8;
  std::vector<int> bytes;
  for (char byte : input) Collect(FeedKeyByte(decoder, static_cast<uint8_t>(byte), 0), bytes);
  if (timeout) Collect(SettleKeys(decoder, kDefaultEscWaitMs), bytes);
  return bytes;
}

struct Case {
  const char* name;
  std::string input;
  std::vector<int> expected;
  bool timeout = false;
};

const Case kCases[] = {
    {"plain letters", "aZ5", {'a', 'Z', '5'}},
    {"enter tab", "\r\t", {13, 9}},
    {"backspace as DEL", "\x7f", {8}},
    {"backspace as BS", "\x08", {8}},
    {"lone esc waits", "\x1b", {}},
    {"lone esc after timeout", "\x1b", {27}, true},
    {"esc esc", "\x1b\x1b", {27, 27}, true},
    {"ctrl-c is a break", "\x03", {kBreak}},
    {"ctrl-z suspends", "\x1a", {kSuspend}},
    {"ctrl-@ is extended 3", std::string(1, '\0'), {0, 3}},
    // Cursor keys in both cursor-key modes.
    {"csi up", "\x1b[A", {0, 72}},
    {"csi down", "\x1b[B", {0, 80}},
    {"csi right left", "\x1b[C\x1b[D", {0, 77, 0, 75}},
    {"ss3 down", "\x1bOB", {0, 80}},
    {"ss3 home end", "\x1bOH\x1bOF", {0, 71, 0, 79}},
    {"csi home end", "\x1b[H\x1b[F", {0, 71, 0, 79}},
    {"vt220 home end", "\x1b[1~\x1b[4~", {0, 71, 0, 79}},
    {"rxvt home end", "\x1b[7~\x1b[8~", {0, 71, 0, 79}},
    {"ins del", "\x1b[2~\x1b[3~", {0, 82, 0, 83}},
    {"pgup pgdn", "\x1b[5~\x1b[6~", {0, 73, 0, 81}},
    {"ctrl-pgup", "\x1b[5;5~", {0, 132}},
    {"ctrl-pgdn", "\x1b[6;5~", {0, 118}},
    {"rxvt ctrl-pgup", "\x1b[5^", {0, 132}},
    {"shift-down is down", "\x1b[1;2B", {0, 80}},
    {"ctrl-home", "\x1b[1;5H", {0, 119}},
    // Function keys.
    {"f1 ss3", "\x1bOP", {0, 59}},
    {"f4 ss3", "\x1bOS", {0, 62}},
    {"f1 vt220", "\x1b[11~", {0, 59}},
    {"f1 linux", "\x1b[[A", {0, 59}},
    {"f5 linux", "\x1b[[E", {0, 63}},
    {"f5 f10", "\x1b[15~\x1b[21~", {0, 63, 0, 68}},
    {"f6", "\x1b[17~", {0, 64}},
    {"f11 f12", "\x1b[23~\x1b[24~", {0, 133, 0, 134}},
    {"shift-f1 xterm", "\x1b[1;2P", {0, 84}},
    {"shift-f1 old xterm", "\x1bO2P", {0, 84}},
    {"shift-f3 xterm", "\x1b[1;2R", {0, 86}},
    {"shift-f5", "\x1b[15;2~", {0, 88}},
    {"shift-f10", "\x1b[21;2~", {0, 93}},
    {"shift-f1 linux", "\x1b[25~", {0, 84}},
    {"shift-f8 linux", "\x1b[34~", {0, 91}},
    {"ctrl-f1", "\x1b[1;5P", {0, 94}},
    {"ctrl-f10", "\x1b[21;5~", {0, 103}},
    {"alt-f1", "\x1b[1;3P", {0, 104}},
    {"alt-f10", "\x1b[21;3~", {0, 113}},
    {"alt beats ctrl", "\x1b[21;7~", {0, 113}},
    {"meta modifier as alt", "\x1b[1;9P", {0, 104}},
    {"shift-tab", "\x1b[Z", {0, 15}},
    {"rxvt shift-pgup", "\x1b[5$", {0, 73}},
    // Alt as a prefix and as Meta.
    {"alt-1",
     "\x1b"
     "1",
     {0, 120}},
    {"alt-9",
     "\x1b"
     "9",
     {0, 128}},
    {"alt-0",
     "\x1b"
     "0",
     {0, 129}},
    {"alt-d",
     "\x1b"
     "d",
     {0, 32}},
    {"alt-shift-d",
     "\x1b"
     "D",
     {0, 32}},
    {"alt-q alt-m", "\x1bq\x1bm", {0, 16, 0, 50}},
    {"alt-[ after timeout", "\x1b[", {0, 26}, true},
    {"alt-o after timeout", "\x1bO", {0, 24}, true},
    {"alt-enter", "\x1b\r", {0, 28}},
    {"esc then ctrl-c", "\x1b\x03", {27, kBreak}},
    // rxvt's Alt before a key's sequence, all in one read; before anything else it is Esc.
    {"rxvt alt-up", "\x1b\x1b[A", {0, 152}},
    {"rxvt alt-left, the way back", "\x1b\x1b[D", {0, 155}},
    {"rxvt alt-f1 linux", "\x1b\x1b[[A", {0, 104}},
    {"esc before alt-x", "\x1b\x1bx", {27, 0, 45}},
    {"esc esc esc", "\x1b\x1b\x1b", {27, 27, 27}, true},
    {"esc before a keypad digit", "\x1b\x1bOp", {27, '0'}},
    {"esc before a cut sequence", "\x1b\x1b[1\r", {27, 13}},
    {"esc before alt-[ after timeout", "\x1b\x1b[", {27, 0, 26}, true},
    {"xterm alt-left, the way back", "\x1b[1;3D", {0, 155}},
    // Sequences that are no key are dropped whole.
    {"unknown csi", "\x1b[99~x", {'x'}},
    {"focus report", "\x1b[I", {}},
    {"private csi", "\x1b[?1;2c", {}},
    {"cut by control byte", "\x1b[1\r", {13}},
    {"incomplete csi after timeout", "\x1b[1;", {}, true},
    {"keypad digits", "\x1bOp\x1bOy\x1bOM", {'0', '9', 13}},
    // UTF-8 characters become their code page 437 bytes.
    {"e acute", "\xc3\xa9", {130}},
    {"pound", "\xc2\xa3", {156}},
    {"no cp437 glyph",
     "\xe2\x82\xac"
     "a",
     {'a'}},
    {"half utf-8 dropped",
     "\xc3"
     "a",
     {'a'}},
    {"stray continuation is meta", "\xa4", {}},
    {"overlong form still names its character", "\xe0\x83\xa9", {130}},
    {"c1 starts no character: meta-a", "\xc1", {0, 30}},
    // xterm's eight-bit Meta in a UTF-8 stream: Alt-digits arrive as U+00B0..U+00B9.
    {"xterm meta alt-1", "\xc2\xb1", {0, 120}},
    {"xterm meta alt-0", "\xc2\xb0", {0, 129}},
    {"xterm meta alt-9", "\xc2\xb9", {0, 128}},
    {"not a digit's meta form", "\xc2\xba", {167}},
};

TEST(KeyDecoder, DecodesTerminalSequences) {
  for (const Case& test : kCases) {
    EXPECT_EQ(Decode(test.input, test.timeout), test.expected) << test.name;
  }
}

TEST(KeyDecoder, MetaBytesAreAltWithoutUtf8) {
  EXPECT_EQ(Decode("\xb1", false, false), (std::vector<int>{0, 120}));  // Meta-1
  EXPECT_EQ(Decode("\xe4", false, false), (std::vector<int>{0, 32}));   // Meta-d
  // The same byte in a UTF-8 stream begins a character.
  EXPECT_EQ(Decode("\xe4", true, true), (std::vector<int>{}));
}

TEST(KeyDecoder, PendingOnlyWhileASequenceMayGoOn) {
  KeyDecoder decoder;
  FeedKeyByte(decoder, 27, 0);
  EXPECT_TRUE(HasPendingKeyBytes(decoder));
  FeedKeyByte(decoder, '[', 0);
  EXPECT_TRUE(HasPendingKeyBytes(decoder));
  FeedKeyByte(decoder, 'B', 0);
  EXPECT_FALSE(HasPendingKeyBytes(decoder));
}

// A step of a timed case: bytes arriving at a time, or (no bytes) the caller settling then.
struct Timed {
  long at;
  std::string bytes;
};

struct DeadlineCase {
  const char* name;
  long wait_ms;
  std::vector<Timed> steps;
  std::vector<int> expected;
};

const DeadlineCase kDeadlineCases[] = {
    {"lone esc waits 24 ms", 25, {{100, ""}, {124, ""}}, {}},
    {"lone esc is esc at 25 ms", 25, {{100, ""}, {125, ""}}, {27}},
    {"alt-1 within the wait", 25, {{100, ""}, {124, "1"}}, {0, 120}},
    {"esc then 1 at the deadline", 25, {{100, ""}, {125, "1"}}, {27, '1'}},
    {"each byte moves the deadline", 25, {{100, ""}, {124, "["}, {148, "B"}}, {0, 80}},
    {"esc [ settles as alt-[", 25, {{100, "["}, {125, ""}}, {0, 26}},
    {"no wait with ESCDELAY=0", 0, {{100, ""}, {100, ""}}, {27}},
    // Bytes of one read come at one moment: no wait, however short, falls between them.
    {"ESCDELAY=0: a key's sequence read whole", 0, {{100, "\x1b[B"}}, {0, 80}},
    {"ESCDELAY=0: alt-1 read whole",
     0,
     {{100,
       "\x1b"
       "1"},
      {100, ""}},
     {0, 120}},
    {"ESCDELAY=0: esc, then 1 a moment later", 0, {{100, "\x1b"}, {101, "1"}}, {27, '1'}},
    {"a longer wait", 200, {{100, ""}, {299, ""}, {299, "2"}}, {0, 121}},
    {"esc, then a cursor key's sequence in a read of its own",
     25,
     {{100, "\x1b"}, {110, "\x1b[D"}},
     {27, 0, 75}},
    {"half a character dropped at the deadline", 25, {{100, "Ã"}, {125, "a"}}, {'a'}},
    {"settling with nothing pending", 25, {{100, "a"}, {500, ""}}, {'a'}},
};

TEST(KeyDecoder, EscWaitsUntilItsDeadline) {
  for (const DeadlineCase& test : kDeadlineCases) {
    KeyDecoder decoder;
    decoder.esc_wait_ms = test.wait_ms;
    std::vector<int> bytes;
    for (const Timed& step : test.steps) {
      if (step.bytes.empty()) Collect(SettleKeys(decoder, step.at), bytes);
      for (char byte : step.bytes)
        Collect(FeedKeyByte(decoder, static_cast<uint8_t>(byte), step.at), bytes);
    }
    EXPECT_EQ(bytes, test.expected) << test.name;
  }
}

TEST(KeyDecoder, EscWaitSetting) {
  const std::pair<const char*, long> cases[] = {
      {nullptr, 25}, {"", 25},   {"10", 10},  {"0", 0},    {"0x20", 32},
      {"010", 8},    {"-5", 25}, {"5ms", 25}, {"abc", 25}, {"99999999999", 25},
  };
  for (auto [setting, expected] : cases) {
    EXPECT_EQ(EscWaitFromSetting(setting), expected) << (setting ? setting : "(unset)");
  }
}

TEST(KeyDecoder, OverlongSequenceIsDroppedAndDecodingGoesOn) {
  std::string input = "\x1b[";
  input += std::string(60, '1');
  input += "~q";
  EXPECT_EQ(Decode(input, false), (std::vector<int>{'q'}));
}

}  // namespace
}  // namespace terminal
