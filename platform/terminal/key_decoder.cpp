// Key decoding for xterm, VT220, rxvt and the Linux console. Sequences are CSI (Esc [ ...),
// SS3 (Esc O ...), the Linux console's Esc [ [ A..E for F1..F5, and Alt as Esc before a key
// (before a key's whole sequence too, as rxvt sends it) or as a byte with bit 7 set (Meta)
// where the terminal does not send UTF-8. Modifiers come as
// xterm's second parameter (1 + Shift 1, Alt 2, Ctrl 4, Meta 8); the PC's scan code is chosen
// with Alt first, then Ctrl, then Shift, as its keyboard BIOS did.
#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <optional>

#include "platform/key_codes.h"
#include "platform/pc_keyboard.h"
#include "platform/terminal/cp437_glyphs.h"
#include "platform/terminal/pointer_report.h"
#include "platform/terminal/protocol_keys.h"
#include "platform/terminal/terminal_answers.h"
#include "platform/utf8.h"

namespace terminal {
namespace {

namespace keys = platform::keys;
using keys::kEsc;
// Bytes the terminal sends for keys: DEL for Backspace on most, and Ctrl-C and Ctrl-Z.
constexpr uint8_t kDelByte = 127, kCtrlCByte = 3, kCtrlZByte = 26;

using platform::FunctionKey;
using platform::KeyModifiers;
using platform::PcKey;

KeyModifiers FromParameter(unsigned parameter) {
  if (parameter < 2) return {};
  const unsigned bits = parameter - 1;
  return {.shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & (2 | 8)) != 0};
}

Key Extended(uint8_t code) { return {KeyKind::kExtended, code}; }
Key Character(uint8_t code) { return {KeyKind::kCharacter, code}; }

Key Named(PcKey key, KeyModifiers modifiers) {
  return Extended(platform::ScanCodeOf(key, modifiers));
}

// The PC's Alt keys for the printable keys; empty where the PC has none.
std::optional<Key> AltKey(uint8_t character) {
  if (const auto code = platform::AltScanCode(character)) return Extended(*code);
  if (character == ' ') return Character(' ');
  return std::nullopt;
}

// A single byte outside any sequence.
void AddPlain(DecodedKeys& out, uint8_t byte) {
  switch (byte) {
    case 0:
      out.Add(Extended(keys::kCtrlAt));
      break;
    case kCtrlCByte:
      out.Add({KeyKind::kBreak, 0});
      break;
    case kCtrlZByte:
      out.Add({KeyKind::kSuspend, 0});
      break;
    case kDelByte:
      out.Add(Character(keys::kBackspace));
      break;
    default:
      out.Add(Character(byte));
  }
}

void Clear(KeyDecoder& decoder) {
  decoder.length = 0;
  decoder.overflowed = false;
}

void Append(KeyDecoder& decoder, uint8_t byte) { decoder.pending[decoder.length++] = byte; }

// Only a key's sequence takes the Esc before it as Alt; before anything else it was the Esc key.
void ReleaseAltPrefix(KeyDecoder& decoder, DecodedKeys& out) {
  if (!decoder.alt_prefix) return;
  decoder.alt_prefix = false;
  out.Add(Character(kEsc));
}

// A byte with nothing pending.
void Start(KeyDecoder& decoder, DecodedKeys& out, uint8_t byte) {
  if (byte == kEsc || (byte >= 0x80 && decoder.utf8 && platform::StartsUtf8Sequence(byte))) {
    Append(decoder, byte);
  } else if (byte >= 0x80) {
    const uint8_t base = byte & 0x7F;
    if (base == kEsc) {
      out.Add(Character(kEsc));
    } else if (auto key = AltKey(base)) {
      out.Add(*key);
    }
  } else {
    AddPlain(out, byte);
  }
}

struct Parameters {
  unsigned first = 1, second = 1;
  bool is_private = false;
};

// The parameter bytes of a CSI or SS3 sequence: the bytes after its introducer, before the
// final byte.
Parameters ParseParameters(const KeyDecoder& decoder) {
  Parameters parameters;
  unsigned values[2] = {0, 0};
  bool present[2] = {false, false};
  std::size_t index = 0;
  for (std::size_t i = 2; i < decoder.length; ++i) {
    const uint8_t byte = decoder.pending[i];
    if (byte >= '0' && byte <= '9') {
      if (index < 2) {
        values[index] = values[index] * 10 + (byte - '0');
        if (values[index] > 1000) values[index] = 1000;
        present[index] = true;
      }
    } else if (byte == ';') {
      ++index;
    } else {
      parameters.is_private = true;  // "?", "<", ">", "=", ":" or an intermediate byte
    }
  }
  if (present[0]) parameters.first = values[0];
  if (present[1]) parameters.second = values[1];
  return parameters;
}

std::optional<Key> LetterKey(uint8_t final_byte, KeyModifiers modifiers) {
  switch (final_byte) {
    case 'A':
      return Named(PcKey::kUp, modifiers);
    case 'B':
      return Named(PcKey::kDown, modifiers);
    case 'C':
      return Named(PcKey::kRight, modifiers);
    case 'D':
      return Named(PcKey::kLeft, modifiers);
    case 'H':
      return Named(PcKey::kHome, modifiers);
    case 'F':
      return Named(PcKey::kEnd, modifiers);
    case 'P':
      return Named(PcKey::kF1, modifiers);
    case 'Q':
      return Named(PcKey::kF2, modifiers);
    case 'R':
      return Named(PcKey::kF3, modifiers);
    case 'S':
      return Named(PcKey::kF4, modifiers);
    default:
      return std::nullopt;
  }
}

// VT220 numbered keys, Esc [ n ~. 25 to 34 are the Linux console's Shift-F1 to Shift-F8.
std::optional<Key> NumberedKey(unsigned number, KeyModifiers modifiers) {
  switch (number) {
    case 1:
    case 7:
      return Named(PcKey::kHome, modifiers);
    case 2:
      return Named(PcKey::kIns, modifiers);
    case 3:
      return Named(PcKey::kDel, modifiers);
    case 4:
    case 8:
      return Named(PcKey::kEnd, modifiers);
    case 5:
      return Named(PcKey::kPgUp, modifiers);
    case 6:
      return Named(PcKey::kPgDn, modifiers);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return Named(FunctionKey(static_cast<int>(number - 10)), modifiers);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return Named(FunctionKey(static_cast<int>(number - 11)), modifiers);
    case 23:
      return Named(PcKey::kF11, modifiers);
    case 24:
      return Named(PcKey::kF12, modifiers);
    default:
      break;
  }
  static constexpr unsigned kShiftedF[] = {25, 26, 28, 29, 31, 32, 33, 34};
  for (int i = 0; i < 8; ++i) {
    if (kShiftedF[i] == number) {
      modifiers.shift = true;
      return Named(FunctionKey(i + 1), modifiers);
    }
  }
  return std::nullopt;
}

std::optional<Key> CsiKey(const KeyDecoder& decoder, uint8_t final_byte) {
  const Parameters parameters = ParseParameters(decoder);
  if (parameters.is_private) return std::nullopt;
  KeyModifiers modifiers = FromParameter(parameters.second);
  modifiers.alt = modifiers.alt || decoder.alt_prefix;
  switch (final_byte) {
    case '~':
      return NumberedKey(parameters.first, modifiers);
    case '^':
      modifiers.ctrl = true;
      return NumberedKey(parameters.first, modifiers);  // rxvt
    case '$':
      modifiers.shift = true;
      return NumberedKey(parameters.first, modifiers);
    case '@':
      modifiers.ctrl = modifiers.shift = true;
      return NumberedKey(parameters.first, modifiers);
    case 'Z':
      return Extended(keys::kShiftTab);
    case 'a':
      return Named(PcKey::kUp, modifiers);  // rxvt's shifted arrows
    case 'b':
      return Named(PcKey::kDown, modifiers);
    case 'c':
      return Named(PcKey::kRight, modifiers);
    case 'd':
      return Named(PcKey::kLeft, modifiers);
    default:
      return LetterKey(final_byte, modifiers);
  }
}

std::optional<Key> Ss3Key(const KeyDecoder& decoder, uint8_t final_byte) {
  unsigned modifier = 1;  // old xterms: Esc O 2 P is Shift-F1
  if (decoder.length > 2 && decoder.pending[2] >= '0' && decoder.pending[2] <= '9') {
    modifier = decoder.pending[2] - '0';
  }
  KeyModifiers modifiers = FromParameter(modifier);
  modifiers.alt = modifiers.alt || decoder.alt_prefix;
  if (final_byte >= 'j' && final_byte <= 'y')
    return Character(static_cast<uint8_t>("*+,-./0123456789"[final_byte - 'j']));
  switch (final_byte) {
    case 'M':
      return Character(13);  // keypad Enter
    case 'X':
      return Character('=');
    case 'a':
      return Named(PcKey::kUp, {false, false, true});  // rxvt's Ctrl-arrows
    case 'b':
      return Named(PcKey::kDown, {false, false, true});
    case 'c':
      return Named(PcKey::kRight, {false, false, true});
    case 'd':
      return Named(PcKey::kLeft, {false, false, true});
    default:
      return LetterKey(final_byte, modifiers);
  }
}

// The byte after a lone Esc; same_read: it came with it.
void ContinueAfterEsc(KeyDecoder& decoder, DecodedKeys& out, uint8_t byte, bool same_read) {
  if (byte == '[' || byte == 'O') {
    Append(decoder, byte);
    return;
  }
  Clear(decoder);
  ReleaseAltPrefix(decoder, out);
  switch (byte) {
    case kEsc:
      // Esc pressed twice: the first is a key, the second may begin a sequence. Two that come
      // in one read were sent by the terminal, as Alt before a key's sequence.
      if (same_read) {
        decoder.alt_prefix = true;
      } else {
        out.Add(Character(kEsc));
      }
      Append(decoder, byte);
      return;
    case keys::kEnter:
      out.Add(Extended(keys::kAltEnter));
      return;
    case keys::kBackspace:
    case kDelByte:
      out.Add(Extended(keys::kAltBackspace));
      return;
    case keys::kTabKey:
      out.Add(Extended(keys::kAltTab));
      return;
    default:
      break;
  }
  if (byte < 0x20 || byte >= 0x80) {
    out.Add(Character(kEsc));
    Start(decoder, out, byte);
  } else if (auto key = AltKey(byte)) {
    out.Add(*key);
  }
}

bool InX10Report(const KeyDecoder& decoder) {
  return decoder.length >= 3 && decoder.pending[1] == '[' && decoder.pending[2] == kX10ReportMark;
}

// A mouse report's final byte: its event, if the report means one the program takes.
void EndSgrReport(KeyDecoder& decoder, DecodedKeys& out, uint8_t final_byte) {
  std::optional<platform::PointerEvent> event =
      DecodeSgrReport(decoder.pending.data() + 3, decoder.length - 3, final_byte);
  if (decoder.overflowed) event.reset();
  Clear(decoder);
  if (event) out.Add({KeyKind::kPointer, 0, *event});
}

void ContinueSequence(KeyDecoder& decoder, DecodedKeys& out, uint8_t byte) {
  const bool csi = decoder.pending[1] == '[';
  if (csi && (InX10Report(decoder) || (decoder.length == 2 && byte == kX10ReportMark))) {
    ReleaseAltPrefix(decoder, out);
    Append(decoder, byte);  // the raw bytes of an old-style report: none of them is a key
    if (decoder.length == kX10ReportLength) Clear(decoder);
    return;
  }
  if (csi && decoder.length == 2 && byte == '[') {  // the Linux console's F1 to F5
    Append(decoder, byte);
    return;
  }
  if (csi && decoder.length == 3 && decoder.pending[2] == '[') {
    Clear(decoder);
    if (byte >= 'A' && byte <= 'E') {
      out.Add(Named(FunctionKey(byte - 'A' + 1), {.alt = decoder.alt_prefix}));
      decoder.alt_prefix = false;
    } else if (byte < 0x20 || byte >= 0x7F) {
      ReleaseAltPrefix(decoder, out);
      Start(decoder, out, byte);
    }
    decoder.alt_prefix = false;
    return;
  }
  const bool parameter = byte >= 0x30 && byte <= 0x3F;
  // rxvt ends its Shift keys in "$"; a terminal's answer has it as an intermediate byte.
  const bool shifted_rxvt_key =
      csi && byte == '$' && decoder.length > 2 && decoder.pending[2] != '?';
  const bool intermediate = byte >= 0x20 && byte <= 0x2F && !shifted_rxvt_key;
  if (parameter || intermediate) {
    if (decoder.length == decoder.pending.size()) {
      decoder.overflowed = true;  // no key is this long
    } else {
      Append(decoder, byte);
    }
    return;
  }
  if (csi && decoder.length > 2 && decoder.pending[2] == kSgrReportMark && EndsSgrReport(byte)) {
    ReleaseAltPrefix(decoder, out);
    EndSgrReport(decoder, out, byte);
    return;
  }
  if (byte >= 0x20 && byte <= 0x7E && csi && !decoder.overflowed) {
    const uint8_t* parameters = decoder.pending.data() + 2;
    if (auto answer = DecodeTerminalAnswer(parameters, decoder.length - 2, byte)) {
      Clear(decoder);
      ReleaseAltPrefix(decoder, out);
      out.Add(*answer);
      return;
    }
    if (byte == 'u' && decoder.length > 2 && decoder.pending[2] != '?') {
      const DecodedKeys keys = DecodeProtocolKey(parameters, decoder.length - 2);
      Clear(decoder);
      ReleaseAltPrefix(decoder, out);
      for (std::size_t i = 0; i < keys.count; ++i) out.Add(keys.keys[i]);
      return;
    }
  }
  if (byte >= 0x20 && byte <= 0x7E) {
    std::optional<Key> key = csi ? CsiKey(decoder, byte) : Ss3Key(decoder, byte);
    if (decoder.overflowed) key.reset();
    Clear(decoder);
    if (key && key->kind == KeyKind::kCharacter) ReleaseAltPrefix(decoder, out);  // keypad
    decoder.alt_prefix = false;
    if (key) out.Add(*key);
    return;
  }
  Clear(decoder);  // a control byte cut the sequence short: drop it and act on the byte
  ReleaseAltPrefix(decoder, out);
  Start(decoder, out, byte);
}

void ContinueUtf8(KeyDecoder& decoder, DecodedKeys& out, uint8_t byte) {
  if (!platform::IsUtf8Continuation(byte)) {
    Clear(decoder);
    Start(decoder, out, byte);
    return;
  }
  Append(decoder, byte);
  if (decoder.length < platform::Utf8SequenceLength(decoder.pending[0])) return;
  // A terminal's overlong form still names its character: the lenient decoding takes it.
  const std::optional<platform::Utf8Char> decoded =
      platform::DecodeUtf8({reinterpret_cast<const char*>(decoder.pending.data()), decoder.length},
                           0, platform::Utf8Check::kLenient);
  Clear(decoder);
  if (!decoded) return;
  const char32_t character = decoded->code;
  // xterm's default eight-bit Meta, sent as UTF-8, turns Alt-0..Alt-9 into U+00B0..U+00B9
  // (° ± ² ...). None of them is a character the reader can type into a field, so they are
  // taken as the Alt-digits that pick a menu entry.
  if (character >= 0xB0 && character <= 0xB9) {
    if (auto key = AltKey(static_cast<uint8_t>('0' + (character - 0xB0)))) out.Add(*key);
    return;
  }
  if (auto cp437 = Cp437ByteFor(character)) out.Add(Character(*cp437));
}

// No further byte came in time: settles what is pending.
DecodedKeys FlushKeys(KeyDecoder& decoder, long now_ms) {
  DecodedKeys out;
  ReleaseAltPrefix(decoder, out);
  if (decoder.length > 0 && decoder.pending[0] == kEsc) {
    if (decoder.length == 1) {
      out.Add(Character(kEsc));
    } else if (decoder.length == 2) {  // Alt-[ or Alt-O after all
      if (auto key = AltKey(decoder.pending[1])) out.Add(*key);
    } else {
      if (InX10Report(decoder)) {
        decoder.raw_bytes_to_skip = static_cast<uint8_t>(kX10ReportLength - decoder.length);
        // Never less than the usual wait: a split report's rest still comes within it.
        decoder.skip_rest_until_ms = now_ms + std::max(decoder.esc_wait_ms, kDefaultEscWaitMs);
      } else {
        decoder.skipping_rest = true;
        decoder.skip_rest_until_ms = now_ms + kSequenceWaitMs;
      }
    }
  }
  Clear(decoder);
  return out;
}

// The rest of a sequence given up: true when the byte belongs to it.
bool SkipsRest(KeyDecoder& decoder, uint8_t byte, long now_ms) {
  if (now_ms >= decoder.skip_rest_until_ms) {
    decoder.skipping_rest = false;
    decoder.raw_bytes_to_skip = 0;
  }
  if (decoder.raw_bytes_to_skip > 0) {
    --decoder.raw_bytes_to_skip;
    return true;
  }
  if (!decoder.skipping_rest) return false;
  if (byte >= 0x20 && byte <= 0x3F) return true;  // parameter and intermediate bytes
  decoder.skipping_rest = false;
  return byte >= 0x40 && byte <= 0x7E;  // its final byte
}

}  // namespace

DecodedKeys FeedKeyByte(KeyDecoder& decoder, uint8_t byte, long now_ms) {
  // A byte that comes at the very moment of the one before it came with it, in one read: no
  // wait separates them, not even none at all (ESCDELAY=0), so it goes on the same sequence.
  const bool same_read = now_ms == decoder.last_byte_ms;
  DecodedKeys out;
  if (!same_read && HasPendingKeyBytes(decoder)) out = SettleKeys(decoder, now_ms);
  if (SkipsRest(decoder, byte, now_ms)) return out;
  decoder.last_byte_ms = now_ms;
  if (decoder.length == 0) {
    Start(decoder, out, byte);
  } else if (decoder.pending[0] != kEsc) {
    ContinueUtf8(decoder, out, byte);
  } else if (decoder.length == 1) {
    ContinueAfterEsc(decoder, out, byte, same_read);
  } else {
    ContinueSequence(decoder, out, byte);
  }
  return out;
}

bool PendingMayBeAKey(const KeyDecoder& decoder) {
  return decoder.pending[0] != kEsc || decoder.length <= 2;
}

long KeyDeadline(const KeyDecoder& decoder) {
  const bool brief = PendingMayBeAKey(decoder) || InX10Report(decoder);
  return decoder.last_byte_ms + (brief ? decoder.esc_wait_ms : kSequenceWaitMs);
}

DecodedKeys SettleKeys(KeyDecoder& decoder, long now_ms) {
  if (!HasPendingKeyBytes(decoder) || now_ms < KeyDeadline(decoder)) return {};
  return FlushKeys(decoder, now_ms);
}

}  // namespace terminal
