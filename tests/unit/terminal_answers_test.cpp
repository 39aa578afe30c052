// The key decoder's share of the terminal's own channels: the answers to the start-up
// questions come out as their own events, never as key bytes, and keys in the kitty keyboard
// protocol's "CSI code ; modifiers u" form decode as the same keys do without it. Each case
// feeds bytes at explicit times; a key byte is its code (0 and the scan code for an extended
// key), the other events are the markers below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_answers.h"

namespace terminal {
namespace {

namespace keys = platform::keys;
constexpr int kAltD = keys::kAltLetters['d' - 'a'];

constexpr int kBreak = -1;
constexpr int kSuspend = -2;
constexpr int kPointer = -3;
constexpr int kSynchronizedUpdate = -10;
constexpr int kNoSynchronizedUpdate = -11;
constexpr int KeyboardFlags(int flags) { return -100 - flags; }
constexpr int TerminalKind(int kind) { return -1000 - kind; }

void Collect(const DecodedKeys& keys, std::vector<int>& out) {
  for (std::size_t i = 0; i < keys.count; ++i) {
    const Key key = keys.keys[i];
    switch (key.kind) {
      case KeyKind::kCharacter:
        out.push_back(key.code);
        break;
      case KeyKind::kExtended:
        out.push_back(0);
        out.push_back(key.code);
        break;
      case KeyKind::kBreak:
        out.push_back(kBreak);
        break;
      case KeyKind::kSuspend:
        out.push_back(kSuspend);
        break;
      case KeyKind::kModeReport:
        out.push_back(key.code != 0 ? kSynchronizedUpdate : kNoSynchronizedUpdate);
        break;
      case KeyKind::kKeyboardFlags:
        out.push_back(KeyboardFlags(key.code));
        break;
      case KeyKind::kTerminalKind:
        out.push_back(TerminalKind(key.code));
        break;
      case KeyKind::kPointer:
        out.push_back(kPointer);
        break;
    }
  }
}

// Feeds input at 100 ms, no wait passing; the part after split_at arrives later by gap_ms.
std::vector<int> Decode(const std::string& input, std::size_t split_at = std::string::npos,
                        long gap_ms = 0) {
  KeyDecoder decoder;
  std::vector<int> out;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const long now = i < split_at ? 100 : 100 + gap_ms;
    Collect(FeedKeyByte(decoder, static_cast<uint8_t>(input[i]), now), out);
  }
  return out;
}

struct Case {
  const char* name;
  std::string input;
  std::vector<int> expected;
};

const Case kAnswerCases[] = {
    {"synchronized update reset", "\x1b[?2026;2$y", {kSynchronizedUpdate}},
    {"synchronized update set", "\x1b[?2026;1$y", {kSynchronizedUpdate}},
    {"mode not known", "\x1b[?2026;0$y", {kNoSynchronizedUpdate}},
    {"mode permanently reset", "\x1b[?2026;4$y", {kNoSynchronizedUpdate}},
    {"another mode's report is dropped", "\x1b[?1049;1$y", {}},
    {"keyboard flags 0", "\x1b[?0u", {KeyboardFlags(0)}},
    {"keyboard flags 31", "\x1b[?31u", {KeyboardFlags(31)}},
    {"device attributes are dropped", "\x1b[?62;22c", {}},
    // The secondary device attributes: GNU screen's, xterm's, one without a version, and
    // forms that are no answer (no kind, a kind past a byte) dropped whole.
    {"GNU screen's kind", "\x1b[>83;40900;0c", {TerminalKind(kGnuScreenKind)}},
    {"xterm's kind", "\x1b[>41;390;0c", {TerminalKind(41)}},
    {"a kind alone", "\x1b[>1c", {TerminalKind(1)}},
    {"no kind", "\x1b[>;1;0c", {}},
    {"a kind too large", "\x1b[>300;1c", {}},
    {"the kind among keys", "x\x1b[>84;0;0cy", {'x', TerminalKind(84), 'y'}},
    {"answers among keys",
     "a\x1b[?2026;2$y\x1b[?1ub",
     {'a', kSynchronizedUpdate, KeyboardFlags(1), 'b'}},
    {"answer between a key's sequences",
     "\x1b[B\x1b[?0u\x1b[B",
     {0, keys::kDown, KeyboardFlags(0), 0, keys::kDown}},
};

TEST(TerminalAnswers, AnswersAreEventsNeverKeys) {
  for (const Case& test : kAnswerCases) EXPECT_EQ(Decode(test.input), test.expected) << test.name;
}

// A read may end anywhere inside an answer: the rest, coming within the wait, completes it.
TEST(TerminalAnswers, AnswerSplitAcrossReads) {
  const Case answers[] = {
      {"mode report", "\x1b[?2026;2$y", {kSynchronizedUpdate}},
      {"keyboard flags", "\x1b[?1u", {KeyboardFlags(1)}},
      {"terminal kind", "\x1b[>83;40900;0c", {TerminalKind(kGnuScreenKind)}},
  };
  for (const Case& test : answers) {
    for (std::size_t split = 1; split < test.input.size(); ++split) {
      EXPECT_EQ(Decode(test.input, split, kDefaultEscWaitMs - 1), test.expected)
          << test.name << " split at " << split;
    }
  }
}

const Case kProtocolKeyCases[] = {
    {"esc at once", "\x1b[27u", {27}},
    {"esc then 1 is no alt-1",
     "\x1b[27u"
     "1",
     {27, '1'}},
    {"ctrl-c is a break", "\x1b[99;5u", {kBreak}},
    {"ctrl-c with caps lock", "\x1b[99;69u", {kBreak}},
    {"ctrl-shift-c", "\x1b[99;6u", {kBreak}},
    {"ctrl-z suspends", "\x1b[122;5u", {kSuspend}},
    {"alt-1", "\x1b[49;3u", {0, keys::AltDigit(1)}},
    {"alt-0", "\x1b[48;3u", {0, keys::kAlt0}},
    {"alt-9 with num lock", "\x1b[57;131u", {0, keys::AltDigit(9)}},
    {"alt-d", "\x1b[100;3u", {0, kAltD}},
    {"alt-shift-d", "\x1b[100;4u", {0, kAltD}},
    {"alt-[ at once", "\x1b[91;3u", {0, keys::kAltLeftBracket}},
    {"alt-enter", "\x1b[13;3u", {0, keys::kAltEnter}},
    {"alt-tab", "\x1b[9;3u", {0, keys::kAltTab}},
    {"alt-backspace", "\x1b[127;3u", {0, keys::kAltBackspace}},
    {"plain key", "\x1b[97u", {'a'}},
    {"e acute", "\x1b[233u", {130}},
    {"keypad down", "\x1b[57420u", {0, keys::kDown}},
    {"keypad ctrl-pgup", "\x1b[57421;5u", {0, keys::kCtrlPgUp}},
    {"keypad 1 and enter", "\x1b[57400u\x1b[57414u", {'1', 13}},
    {"alternate key codes", "\x1b[49:33;3u", {0, keys::AltDigit(1)}},
    // Keys the viewer does not use, as without the protocol: ignored.
    {"shift-alt-1", "\x1b[49;4u", {}},
    {"ctrl-alt-d", "\x1b[100;7u", {}},
    {"super-d", "\x1b[100;9u", {}},
    {"hyper-1", "\x1b[49;17u", {}},
    {"key release", "\x1b[27;1:3u", {}},
    {"lone shift key", "\x1b[57441;2u", {}},
    {"media key", "\x1b[57428u", {}},
    {"not a number",
     "\x1b[9=3;3u"
     "q",
     {'q'}},
    {"protocol key between keys", "a\x1b[49;3ub", {'a', 0, keys::AltDigit(1), 'b'}},
};

TEST(TerminalAnswers, ProtocolKeysDecodeAsTheirKeys) {
  for (const Case& test : kProtocolKeyCases)
    EXPECT_EQ(Decode(test.input), test.expected) << test.name;
}

// The protocol names a key's character, not the bytes a terminal would send for it: a
// terminal that does not send UTF-8 gets the same characters, never stray Alt keys.
TEST(TerminalAnswers, ProtocolCharactersWithoutUtf8) {
  const Case cases[] = {
      {"e acute", "\x1b[233u", {130}},
      {"alt-1", "\x1b[49;3u", {0, keys::AltDigit(1)}},
      {"alt-e acute", "\x1b[233;3u", {27, 130}},
      {"no code page 437 form",
       "\x1b[397167u"
       "a",
       {'a'}},
  };
  for (const Case& test : cases) {
    KeyDecoder decoder;
    decoder.utf8 = false;
    std::vector<int> out;
    for (char byte : test.input)
      Collect(FeedKeyByte(decoder, static_cast<uint8_t>(byte), 100), out);
    EXPECT_EQ(out, test.expected) << test.name;
  }
}

// Under the protocol Esc needs no wait: it is whole at its last byte, long before the wait
// is over, while the same key as a lone byte still waits.
TEST(TerminalAnswers, ProtocolEscActsWithoutTheWait) {
  KeyDecoder decoder;
  std::vector<int> out;
  for (char byte : std::string("\x1b[27u"))
    Collect(FeedKeyByte(decoder, static_cast<uint8_t>(byte), 100), out);
  EXPECT_EQ(out, (std::vector<int>{27}));
  EXPECT_FALSE(HasPendingKeyBytes(decoder));
  Collect(FeedKeyByte(decoder, 27, 100), out);
  Collect(SettleKeys(decoder, 100 + kDefaultEscWaitMs - 1), out);
  EXPECT_EQ(out, (std::vector<int>{27}));
}

}  // namespace
}  // namespace terminal
