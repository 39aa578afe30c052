// The trailer that carries a copy's source, and the header edit that keeps the stored
// source's colours equal to the block's when options override them.
#include "tools/document_source/stored_source.h"

#include <algorithm>
#include <vector>

#include "tools/document_source/source_reader.h"
#include "tools/document_source/source_writer.h"

namespace tools {

namespace {

// Reads a file's trailer from its end backwards to find program, source and form words, builds the
// part of a trailer that follows the source, and rewrites colour lines in a source's header. The
// closing magic picks one of two layouts, and the lengths just before it tell where the source
// begins. When those lengths do not fit in the file, the whole file counts as program and there is
// no source. The parts of a split are views, so the file's bytes must outlive them.
constexpr std::size_t kLengthBytes = 8;
constexpr std::size_t kWordsLengthBytes = 2;

// Takes at most 8 bytes. The cast to uint8_t keeps a byte of 80 hex or more from being
// sign-extended over the higher ones. 2C 01 gives 44 + 256 = 300.
uint64_t LittleEndian(std::string_view bytes) {
  uint64_t value = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    value |= uint64_t{static_cast<uint8_t>(bytes[i])} << (8 * i);
  return value;
}

void AppendLittleEndian(std::string& out, uint64_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// For a 1000-byte file with 20 bytes of words and a 300-byte source, the fixed part is 8 + 2 + 16
// = 26 bytes, so lengths_at is 974, words_at 954 and source_at 654.
SplitFile SplitWithForm(std::string_view file) {
  const std::size_t fixed = kLengthBytes + kWordsLengthBytes + kStoredFormMagic.size();
  if (file.size() < fixed) return {file, std::nullopt, {}};
  const std::size_t lengths_at = file.size() - fixed;
  const uint64_t source_length = LittleEndian(file.substr(lengths_at, kLengthBytes));
  const uint64_t words_length =
      LittleEndian(file.substr(lengths_at + kLengthBytes, kWordsLengthBytes));
  // The lengths come from the file and can be any number. Testing the words first keeps the
  // subtraction from wrapping, and no sum is formed that could overflow.
  if (words_length > lengths_at || source_length > lengths_at - words_length)
    return {file, std::nullopt, {}};
  const std::size_t words_at = lengths_at - static_cast<std::size_t>(words_length);
  const std::size_t source_at = words_at - static_cast<std::size_t>(source_length);
  return {file.substr(0, source_at),
          file.substr(source_at, static_cast<std::size_t>(source_length)),
          file.substr(words_at, static_cast<std::size_t>(words_length))};
}

}  // namespace

SplitFile SplitStoredSource(std::string_view file) {
  if (file.ends_with(kStoredFormMagic)) return SplitWithForm(file);
  const std::size_t fixed = kLengthBytes + kStoredSourceMagic.size();
  if (file.size() < fixed || !file.ends_with(kStoredSourceMagic)) return {file, std::nullopt, {}};
  const std::size_t length_at = file.size() - fixed;
  const uint64_t length = LittleEndian(file.substr(length_at, kLengthBytes));
  if (length > length_at) return {file, std::nullopt, {}};
  const std::size_t source_at = length_at - static_cast<std::size_t>(length);
  return {file.substr(0, source_at), file.substr(source_at, static_cast<std::size_t>(length)), {}};
}

// The source itself is not in the result: it has to stand directly before it in the file.
std::string StoredSourceTrailer(std::string_view source, std::string_view form_words) {
  std::string trailer(form_words);
  AppendLittleEndian(trailer, source.size(), kLengthBytes);
  if (form_words.empty()) return trailer + std::string(kStoredSourceMagic);
  AppendLittleEndian(trailer, form_words.size(), kWordsLengthBytes);
  return trailer + std::string(kStoredFormMagic);
}

std::string WithColourSettings(std::string_view source, const ColourDefaults& colours) {
  struct HeaderLine {
    std::string text;
    bool ended;  // followed by its LF
  };
  std::vector<HeaderLine> header;
  std::size_t body_at = 0;
  while (body_at < source.size()) {
    const std::size_t end = std::min(source.find('\n', body_at), source.size());
    const std::string_view line = source.substr(body_at, end - body_at);
    if (!LooksLikeHeaderLine(line)) break;
    header.push_back({std::string(line), end < source.size()});
    body_at = std::min(end + 1, source.size());
  }
  // What the header says now, to leave alone the settings that already agree.
  std::string settings;
  for (const HeaderLine& line : header) settings += line.text + "\n";
  // If the header does not read, the colours of a default Document are compared instead.
  const ColourDefaults current = ReadSource(settings).document.value_or(Document{}).colours;
  std::vector<std::string> added;
  for (const ColourSetting& colour : kColourSettings) {
    const uint8_t wanted = colours.*colour.field;
    if (wanted == current.*colour.field) continue;
    const std::string line = ColourSettingLine(colour.name, wanted);
    const std::string prefix = "#" + std::string(colour.name) + ":";
    bool replaced = false;
    // The search goes on after a match, so a repeated setting is changed on every line that has
    // it.
    for (HeaderLine& existing : header) {
      if (existing.text.starts_with(prefix)) existing.text = line, replaced = true;
    }
    if (!replaced) added.emplace_back(line);
  }
  // A header that ends the source without a final LF keeps it missing.
  const bool unended = !header.empty() && !header.back().ended;
  std::string out;
  for (const HeaderLine& line : header) out += line.text + (line.ended ? "\n" : "");
  // After an unended header the LF goes before each added line, so the last one still has none. No
  // body follows in that case, since the header reached the end of the source.
  for (const std::string& line : added) out += unended ? "\n" + line : line + "\n";
  out += source.substr(body_at);
  return out;
}

}  // namespace tools
