// Source to DocumentText in two steps: the lines are read in order (source_line.h), each
// checked against the limits that concern it alone (width, the block's marker) and counted;
// then, with every anchor known, the kept lines are joined into the text and their targets
// filled in. Once the document is known to be too large its lines are still read, for their
// errors and its size, but no longer kept.
#include "tools/document_source/source_reader.h"

#include <algorithm>
#include <array>

#include "tools/document_source/image_block.h"
#include "tools/document_source/source_line.h"

namespace tools {

namespace {

constexpr std::array<std::string_view, 5> kHeaderNames = {"title", "kind", "status", "normal",
                                                          "highlight"};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Header {
  std::optional<LineBytes> title;
  std::optional<uint8_t> kind;
  ColourDefaults colours;
  std::optional<SourcePlace> title_place;
  std::array<bool, 5> seen{};
};

class Reading {
 public:
  explicit Reading(const SourceOptions& options) : options_(options) {
    context_.fold = options.fold;
    context_.errors = &result_.errors;
  }

  void HeaderLine(std::string_view text, int line, const PlaceMap* map = nullptr);
  void BodyLine(std::string_view text, int line, const PlaceMap* map = nullptr);
  SourceResult Finish();

 private:
  void Error(SourcePlace place, std::string message) {
    result_.errors.Add(DiagnosticAt(place, std::move(message)));
  }
  void StartText();
  void Count(const LineBytes& bytes, std::size_t size);
  void CheckLine(const LineBytes& line, bool title);
  std::size_t AnchorDigits() const;
  std::string SizeAdvice() const;

  SourceOptions options_;
  SourceResult result_;
  LineContext context_;
  Header header_;
  std::vector<LineBytes> lines_;  // while the document may still fit
  bool text_started_ = false;
  std::size_t line_count_ = 0;
  std::size_t bytes_ = 0;  // the text so far, each anchor's target counted as one digit
  std::optional<SourcePlace> past_limit_;       // where the text first went past kMaxTextBytes
  std::optional<SourcePlace> past_line_limit_;  // where line kMaxLines + 1 is
  std::vector<std::size_t> line_bytes_;         // each line's bytes, when advice is wanted
};

void Reading::HeaderLine(std::string_view text, int line, const PlaceMap* map) {
  const std::size_t colon = text.find(':');
  const std::string_view name = text.substr(1, colon - 1);
  std::size_t value_start = colon + 1;
  if (value_start < text.size() && text[value_start] == ' ') ++value_start;
  const std::string_view value = text.substr(value_start);
  // Header names are ASCII: a byte is a column up to the value.
  const SourcePlace value_place = MappedPlace(line, static_cast<int>(value_start) + 1, map);
  std::size_t index = 0;
  while (index < kHeaderNames.size() && kHeaderNames[index] != name) ++index;
  // A misspelt setting would otherwise end the header silently and become line 1.
  if (index == kHeaderNames.size()) {
    return Error(MappedPlace(line, 2, map),
                 "unknown setting #" + std::string(name) +
                     ": the settings are #title, #kind, #status, #normal and #highlight"
                     " (a text line that begins like one starts with {})");
  }
  if (header_.seen[index])
    return Error(MappedPlace(line, 1, map), "#" + std::string(name) + " is set twice");
  header_.seen[index] = true;
  if (name == "title") {
    header_.title = ReadTitleText(value, line, static_cast<int>(value_start) + 1, context_, map);
    header_.title_place = MappedPlace(line, 1, map);
    CheckLine(*header_.title, true);
  } else if (name == "kind") {
    if (value.size() != 1 || !IsTitleKind(static_cast<uint8_t>(value[0]))) {
      return Error(value_place, "unknown title kind '" + std::string(value) +
                                    "': use # (no printing), p (printer) or f (printer or file)");
    }
    header_.kind = static_cast<uint8_t>(value[0]);
    if (!header_.title_place) header_.title_place = MappedPlace(line, 1, map);
  } else {
    const auto byte = ParseHexByte(value);
    if (!byte)
      return Error(value_place,
                   "#" + std::string(name) + " takes an attribute as two hex digits, such as 1F");
    const auto* const colour =
        std::find_if(kColourSettings.begin(), kColourSettings.end(),
                     [name](const ColourSetting& setting) { return setting.name == name; });
    header_.colours.*colour->field = *byte;
  }
}

// The limits a line meets on its own: the width (not for the title, which only warns), and
// no copy of the block's marker.
void Reading::CheckLine(const LineBytes& line, bool title) {
  for (std::size_t at = FindMarker(line.bytes, 0); at != std::string::npos;
       at = FindMarker(line.bytes, at + 1)) {
    Error(line.places[at], MarkerMessage());
  }
  if (title) return;
  const LineWidth width = MeasureLine(line.bytes);
  if (width.past_at) {
    const SourcePlace past = line.places[*width.past_at];
    Error(past, WideLineMessage(past.line, width) +
                    (line.widened ? ", counted as folded (… as ..., ™ as TM)" : ""));
  }
}

// Counts a part of the text; the first time the count goes past the limit, the kept lines go.
void Reading::Count(const LineBytes& bytes, std::size_t size) {
  const std::size_t before = bytes_;
  bytes_ += size;
  if (past_limit_ || bytes_ <= kMaxTextBytes) return;
  const std::size_t into = kMaxTextBytes - before;
  past_limit_ = into < bytes.places.size() ? bytes.places[into] : bytes.end;
  lines_.clear();
  lines_.shrink_to_fit();
}

// The header is over: the title line, when there is one, begins the text.
void Reading::StartText() {
  if (text_started_) return;
  text_started_ = true;
  if (!header_.title && !header_.kind) return;
  // Its kind byte, its text, its line end.
  Count(header_.title.value_or(LineBytes{}), 2 + (header_.title ? header_.title->bytes.size() : 0));
}

void Reading::BodyLine(std::string_view text, int line, const PlaceMap* map) {
  StartText();
  ++line_count_;
  if (line_count_ == kMaxLines + 1) past_line_limit_ = MappedPlace(line, 1, map);
  LineBytes bytes = ReadBodyLine(text, line, line_count_, context_, map);
  CheckLine(bytes, false);
  if (line_count_ == 1 && !header_.title && !header_.kind && !bytes.bytes.empty() &&
      IsTitleKind(static_cast<uint8_t>(bytes.bytes[0]))) {
    Error(bytes.places[0], std::string("without a #title line the text cannot begin with '") +
                               bytes.bytes[0] +
                               "': the program would read that line as a title line; give the "
                               "document a #title, or begin it with another character");
  }
  const std::size_t size = bytes.bytes.size() + bytes.holes.size() + 1;
  Count(bytes, size);
  if (options_.size_advice) line_bytes_.push_back(size);
  if (!past_limit_) lines_.push_back(std::move(bytes));
}

std::size_t Reading::AnchorDigits() const {
  std::size_t digits = 0;
  for (const AnchorUse& use : context_.anchor_uses) {
    const auto found = context_.anchors.find(use.anchor);
    if (found != context_.anchors.end()) digits += std::to_string(found->second.first).size();
  }
  return digits;
}

std::string Reading::SizeAdvice() const {
  return options_.size_advice ? options_.size_advice(line_bytes_) : std::string();
}

SourceResult Reading::Finish() {
  StartText();
  for (const AnchorUse& use : context_.anchor_uses) {
    if (!context_.anchors.contains(use.anchor))
      Error(use.place, "no anchor #" + std::string(use.anchor) + " in the document");
  }
  if (past_line_limit_)
    Error(*past_line_limit_, TooManyLinesMessage(line_count_, options_.cut) + SizeAdvice());
  if (past_limit_) {
    // Each anchor's target was counted as one digit so far.
    Error(*past_limit_,
          TooLongMessage(bytes_ + AnchorDigits() - context_.anchor_uses.size(), options_.cut) +
              SizeAdvice());
  }
  if (context_.folded > 0) {
    Diagnostic fold = context_.first_fold;
    fold.message = std::to_string(context_.folded) +
                   (context_.folded == 1 ? " character" : " characters") +
                   " folded to the nearest code page 437 form; the first, here: " + fold.message;
    result_.warnings.Add(std::move(fold));
  }
  if (past_limit_) return std::move(result_);

  std::string text;
  std::vector<SourcePlace> places;
  // Bytes [from, to) of a line, with their places.
  const auto add = [&](const LineBytes& line, std::size_t from, std::size_t to) {
    text.append(line.bytes, from, to - from);
    places.insert(places.end(), line.places.begin() + static_cast<std::ptrdiff_t>(from),
                  line.places.begin() + static_cast<std::ptrdiff_t>(to));
  };
  if (header_.title || header_.kind) {
    const SourcePlace title_place = header_.title_place.value_or(SourcePlace{1, 1});
    text += static_cast<char>(header_.kind.value_or('#'));
    places.push_back(title_place);
    if (header_.title) add(*header_.title, 0, header_.title->bytes.size());
    text += static_cast<char>(kCR);
    places.push_back(title_place);
  }
  for (const LineBytes& line : lines_) {
    std::size_t from = 0;
    for (const AnchorHole& hole : line.holes) {
      add(line, from, hole.at);
      const auto found = context_.anchors.find(hole.anchor);
      const std::string digits =
          found == context_.anchors.end() ? "0" : std::to_string(found->second.first);
      text += digits;
      places.insert(places.end(), digits.size(), line.places[hole.at - 1]);
      from = hole.at;
    }
    add(line, from, line.bytes.size());
    text += static_cast<char>(kCR);
    places.push_back(line.end);
  }
  const Locator locate = [&](std::size_t offset) {
    const SourcePlace place = offset < places.size() ? places[offset]
                              : places.empty()       ? SourcePlace{1, 1}
                                                     : places.back();
    return DiagnosticAt(place, {});
  };
  if (text.size() > kMaxTextBytes)
    result_.errors.Add(DiagnosticAt(places[kMaxTextBytes],
                                    TooLongMessage(text.size(), options_.cut) + SizeAdvice()));
  // With errors the text holds stand-ins and unresolved targets: warnings about it would mislead.
  if (!result_.errors.Empty()) return std::move(result_);
  WarnAboutText(text, locate, result_.warnings);
  result_.document = Document{std::move(text), header_.colours};
  return std::move(result_);
}

}  // namespace

bool LooksLikeHeaderLine(std::string_view line) {
  if (!line.starts_with('#')) return false;
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 1) return false;
  for (char c : line.substr(1, colon - 1)) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

SourceResult ReadSource(std::string_view source, const SourceOptions& options) {
  if (source.starts_with(kByteOrderMark)) source.remove_prefix(kByteOrderMark.size());
  if (options.cut) source = source.substr(0, source.rfind('\n') + 1);  // the cut line is not read
  Reading reading(options);
  bool in_header = true;
  int number = 1;
  for (std::size_t start = 0; start < source.size(); ++number) {
    const std::size_t end = std::min(source.find('\n', start), source.size());
    std::string_view line = source.substr(start, end - start);
    if (end < source.size() && line.ends_with('\r')) line.remove_suffix(1);  // CR LF
    in_header = in_header && LooksLikeHeaderLine(line);
    if (in_header) {
      reading.HeaderLine(line, number);
    } else {
      reading.BodyLine(line, number);
    }
    start = end + 1;
  }
  return reading.Finish();
}

SourceResult ReadPlacedSource(std::span<const PlacedLine> lines, const SourceOptions& options) {
  Reading reading(options);
  bool in_header = true;
  for (const PlacedLine& line : lines) {
    const int number = line.places.empty() ? 1 : line.places.front().line;
    in_header = in_header && LooksLikeHeaderLine(line.text);
    if (in_header) {
      reading.HeaderLine(line.text, number, &line.places);
    } else {
      reading.BodyLine(line.text, number, &line.places);
    }
  }
  return reading.Finish();
}

std::string NormalisedSource(std::string_view source) {
  if (source.starts_with(kByteOrderMark)) source.remove_prefix(kByteOrderMark.size());
  std::string out;
  out.reserve(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source[i] == '\r' && i + 1 < source.size() && source[i + 1] == '\n') continue;
    out += source[i];
  }
  return out;
}

std::optional<uint8_t> ParseHexByte(std::string_view text) {
  if (text.size() != 2) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    value <<= 4;
    if (c >= '0' && c <= '9')
      value |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
      value |= static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      value |= static_cast<unsigned>(c - 'A' + 10);
    else
      return std::nullopt;
  }
  return static_cast<uint8_t>(value);
}

}  // namespace tools
