// The forms' words are few and plain: a kind, then settings that differ from the defaults.
#include "tools/document_source/source_form.h"

#include <charconv>

#include "tools/document_source/markdown_source.h"
#include "tools/document_source/plain_reflow.h"

namespace tools {

namespace {

// Reads an author's source in the form chosen for it, and turns that form into stored words and
// back. ReadAuthorSource sends Markdown to its own reader, passes a notation source through
// ReflowSource when it asks for wrapping or tab stops, and otherwise reads it directly. FormWords
// and ParseFormWords must change together, since a word that only the first knows makes the stored
// form unreadable. All three take the colours from kColourWords.
bool EndsWithFolded(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view end = text.substr(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    // Only text is folded, so suffix must be given in lower case.
    const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
    if (c != suffix[i]) return false;
  }
  return true;
}

std::string Hex(uint8_t byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 15]};
}

// Ties a colour's word to its optional field in the form and to the document colour it replaces.
struct ColourWord {
  std::string_view name;
  std::optional<uint8_t> SourceForm::*field;
  uint8_t ColourDefaults::*colour;
};
constexpr ColourWord kColourWords[] = {
    {"status", &SourceForm::status, &ColourDefaults::status},
    {"normal", &SourceForm::normal, &ColourDefaults::normal},
    {"highlight", &SourceForm::highlight, &ColourDefaults::highlight}};

}  // namespace

SourceResult ReadAuthorSource(std::string_view source, const SourceForm& form,
                              const SourceOptions& options) {
  if (form.kind == SourceKind::kMarkdown) {
    SourceResult result = ReadMarkdown(source, {form.width, options.fold, options.cut});
    if (result.document) {
      for (const ColourWord& word : kColourWords) {
        // A colour the form leaves unset keeps the value the reader gave the document.
        if (form.*word.field) result.document->colours.*word.colour = *(form.*word.field);
      }
    }
    return result;
  }
  if (!form.wrap && !form.expand_tabs) return ReadSource(source, options);
  const std::vector<PlacedLine> lines =
      ReflowSource(source, {form.wrap, form.expand_tabs, form.width, options.fold});
  return ReadPlacedSource(lines, options);
}

// Defaults are left out, and the width is written only after a kind or flag, since a plain
// notation read does not use it. Wrap with width 72 and status 0x1F gives "wrap width=72
// status=1F".
std::string FormWords(const SourceForm& form) {
  std::string words;
  const auto add = [&](const std::string& word) { words += (words.empty() ? "" : " ") + word; };
  if (form.kind == SourceKind::kMarkdown) {
    add("markdown");
  } else {
    if (form.wrap) add("wrap");
    if (form.expand_tabs) add("expand-tabs");
  }
  if (!words.empty() && form.width != kMaxLineColumns) add("width=" + std::to_string(form.width));
  for (const ColourWord& word : kColourWords) {
    if (form.*word.field) add(std::string(word.name) + "=" + Hex(*(form.*word.field)));
  }
  return words;
}

// One unknown word refuses the whole form. Two spaces in a row make an empty word, which is
// refused too, while a single trailing space is accepted; a repeated setting takes its last value.
std::optional<SourceForm> ParseFormWords(std::string_view words) {
  SourceForm form;
  while (!words.empty()) {
    const std::size_t space = words.find(' ');
    const std::string_view word = words.substr(0, space);
    words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
    const std::size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : word.substr(equals + 1);
    if (word == "markdown") {
      form.kind = SourceKind::kMarkdown;
    } else if (word == "wrap") {
      form.wrap = true;
    } else if (word == "expand-tabs") {
      form.expand_tabs = true;
    } else if (name == "width") {
      const auto [end, error] =
          std::from_chars(value.data(), value.data() + value.size(), form.width);
      // The number must fill the whole value: "72x" stops at the x and is refused, as is 19, below
      // kLeastWidth.
      if (error != std::errc() || end != value.data() + value.size() || form.width < kLeastWidth ||
          form.width > kMaxLineColumns)
        return std::nullopt;
    } else {
      const ColourWord* colour = nullptr;
      for (const ColourWord& candidate : kColourWords) {
        if (candidate.name == name) colour = &candidate;
      }
      const auto byte = ParseHexByte(value);
      // Reached by every word not matched above, so "wrap=1" ends here as an unknown colour name.
      if (colour == nullptr || !byte) return std::nullopt;
      form.*colour->field = *byte;
    }
  }
  return form;
}

bool IsMarkdownName(std::string_view path) {
  return EndsWithFolded(path, ".md") || EndsWithFolded(path, ".markdown");
}

}  // namespace tools
