// Lines are placed by their source line and character column; a paragraph's words are gathered
// as layout pieces (text_layout.h), the break between two of its lines becoming a space.
#include "tools/document_source/plain_reflow.h"

#include <algorithm>

#include "tools/document_source/text_layout.h"

namespace tools {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBullet = "\xE2\x80\xA2";  // •

struct SourceLine {
  std::string_view text;
  int number;
};

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The line's characters from character from on, each at its own column, and their widths.
struct PlacedCharacters {
  std::vector<std::string_view> characters;
  std::vector<SourcePlace> places;
};

PlacedCharacters CharactersOf(const SourceLine& line) {
  PlacedCharacters placed{Characters(line.text), {}};
  for (std::size_t i = 0; i < placed.characters.size(); ++i)
    placed.places.push_back({line.number, static_cast<int>(i) + 1});
  return placed;
}

SourcePlace EndOf(const SourceLine& line) {
  return {line.number, static_cast<int>(CharacterCount(line.text)) + 1};
}

// The line as it stands, or with each TAB set to the next tab stop.
PlacedLine Kept(const SourceLine& line, const ReflowOptions& options) {
  const PlacedCharacters chars = CharactersOf(line);
  const std::vector<int> widths =
      options.expand_tabs ? CharacterWidths(line.text, options.fold) : std::vector<int>();
  PlacedText out;
  int column = 0;
  for (std::size_t i = 0; i < chars.characters.size(); ++i) {
    if (options.expand_tabs && chars.characters[i] == "\t") {
      const int spaces = kTabColumns - column % kTabColumns;
      out.Add(std::string(static_cast<std::size_t>(spaces), ' '), chars.places[i], spaces);
      column += spaces;
    } else {
      out.Add(chars.characters[i], chars.places[i], 0);
      if (options.expand_tabs) column += widths[i];
    }
  }
  return out.Finish(EndOf(line));
}

// The characters of {b}, {/b}, {i}, {/i}, {u} or {/u} at at, or 0.
std::size_t StyleLength(const std::vector<std::string_view>& characters, std::size_t at) {
  const auto is = [&](std::size_t i, std::string_view c) {
    return i < characters.size() && characters[i] == c;
  };
  if (!is(at, "{")) return 0;
  const std::size_t letter = is(at + 1, "/") ? at + 2 : at + 1;
  if (!(is(letter, "b") || is(letter, "i") || is(letter, "u")) || !is(letter + 1, "}")) return 0;
  return letter + 2 - at;
}

// A paragraph's lines as layout pieces; the first may begin with a list marker, which
// becomes the prefix of its first line, and its width in spaces that of the others.
class Paragraph {
 public:
  explicit Paragraph(const ReflowOptions& options) : options_(options) {}

  void Add(const SourceLine& line) { lines_.push_back(line); }

  void Flush(std::vector<PlacedLine>& out) {
    if (lines_.empty()) return;
    LineShape shape;
    shape.width = options_.width;
    std::vector<LayoutPiece> pieces;
    for (std::size_t n = 0; n < lines_.size(); ++n) {
      const SourceLine& line = lines_[n];
      const PlacedCharacters chars = CharactersOf(line);
      const std::vector<int> widths = CharacterWidths(line.text, options_.fold);
      std::size_t from = 0;
      if (n == 0) {
        from = CharacterCount(line.text.substr(0, ListMarkerLength(line.text)));
        for (std::size_t i = 0; i < from; ++i)
          shape.first.Add(chars.characters[i], chars.places[i], 1);
        if (from > 0)
          shape.rest.Add(std::string(from, ' '), chars.places[0], static_cast<int>(from));
      } else {
        pieces.push_back({LayoutPiece::Kind::kSpace, " ", EndOf(lines_[n - 1]), 1});
      }
      for (std::size_t i = from; i < chars.characters.size(); ++i) {
        const std::string_view character = chars.characters[i];
        const SourcePlace place = chars.places[i];
        if (character == "{" && i + 1 < chars.characters.size() && chars.characters[i + 1] == "{") {
          pieces.push_back({LayoutPiece::Kind::kText, "{{", place, widths[i] + widths[i + 1]});
          ++i;
        } else if (const std::size_t length = StyleLength(chars.characters, i); length > 0) {
          // Emphasis as the filling knows it, so that a line break inside it is bridged.
          const bool off = chars.characters[i + 1] == "/";
          pieces.push_back({off ? LayoutPiece::Kind::kStyleOff : LayoutPiece::Kind::kStyleOn,
                            std::string(chars.characters[i + length - 2]), place, 0});
          i += length - 1;
        } else {
          pieces.push_back({character == " " ? LayoutPiece::Kind::kSpace : LayoutPiece::Kind::kText,
                            std::string(character), place, widths[i]});
        }
      }
    }
    for (const PlacedText& filled : FillLines(pieces, shape)) out.push_back(filled.Finish());
    lines_.clear();
  }

 private:
  const ReflowOptions& options_;
  std::vector<SourceLine> lines_;
};

}  // namespace

std::size_t ListMarkerLength(std::string_view line) {
  std::size_t marker = 0;
  if (line.starts_with(kBullet)) {
    marker = kBullet.size();
  } else if (!line.empty() && (line[0] == '-' || line[0] == '*' || line[0] == '+')) {
    marker = 1;
  } else {
    while (marker < line.size() && marker < 9 && line[marker] >= '0' && line[marker] <= '9')
      ++marker;
    if (marker == 0 || marker >= line.size() || (line[marker] != '.' && line[marker] != ')'))
      return 0;
    ++marker;
  }
  if (marker >= line.size() || line[marker] != ' ') return 0;
  while (marker < line.size() && line[marker] == ' ') ++marker;
  return marker;
}

std::vector<PlacedLine> ReflowSource(std::string_view source, const ReflowOptions& options) {
  if (source.starts_with(kByteOrderMark)) source.remove_prefix(kByteOrderMark.size());
  std::vector<PlacedLine> out;
  Paragraph paragraph(options);
  bool in_header = true;
  int number = 1;
  for (std::size_t start = 0; start < source.size(); ++number) {
    const std::size_t end = std::min(source.find('\n', start), source.size());
    std::string_view text = source.substr(start, end - start);
    if (end < source.size() && text.ends_with('\r')) text.remove_suffix(1);  // CR LF
    start = end + 1;
    const SourceLine line{text, number};
    in_header = in_header && LooksLikeHeaderLine(text);
    if (in_header) {
      out.push_back(Kept(line, {}));
      continue;
    }
    const bool kept = IsBlank(text) || text[0] == ' ' || text[0] == '\t' ||
                      text.find('\t') != std::string_view::npos;
    if (!options.wrap || kept) {
      paragraph.Flush(out);
      out.push_back(Kept(line, options));
      continue;
    }
    if (ListMarkerLength(text) > 0) paragraph.Flush(out);
    paragraph.Add(line);
  }
  paragraph.Flush(out);
  return out;
}

}  // namespace tools
