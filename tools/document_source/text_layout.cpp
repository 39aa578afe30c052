// Lines are filled greedily, word by word; the emphasis open at each break is tracked so that
// every line switches off what it switched on.
#include "tools/document_source/text_layout.h"

#include <algorithm>

#include "platform/utf8.h"

namespace tools {

namespace {

// Breaks a paragraph's pieces into source lines that carry a place for every character. FillLines
// cuts the pieces into words at spaces and breaks and hands each word to a LineFiller, which
// decides whether it fits, then emits its pieces into the current line. The filler remembers the
// open styles across lines, closing them at a line's end and reopening them after the next prefix.
// Text is stepped through by one rule, where an invalid byte counts as one character, so character
// counts, places and widths line up by index.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto decoded = platform::DecodeUtf8(text, at, platform::Utf8Check::kStrict);
  return decoded ? decoded->length : 1;
}

class LineFiller {
 public:
  explicit LineFiller(const LineShape& shape) : shape_(shape) { StartLine(shape.first); }

  void Word(std::span<const LayoutPiece> word, const LayoutPiece* space);
  void Break(SourcePlace place) {
    EndLine(place);
    StartLine(shape_.rest);
  }
  std::vector<PlacedText> Finish() {
    EndLine(last_place_);
    return std::move(lines_);
  }

 private:
  void StartLine(const PlacedText& prefix) {
    line_ = prefix;
    // With a width of 80, a 4-column prefix leaves 76; a 75-column one would leave 5, so
    // least_room raises it to 10 and the line may reach column 85.
    room_ = std::max(shape_.width - prefix.columns, shape_.least_room);
    used_ = 0;
    if (!prefix.places.empty()) last_place_ = prefix.places.back();
    for (const std::string& style : open_) line_.Add("{" + style + "}", last_place_, 0);
  }
  // Closes the innermost style first and leaves open_ as it is, because StartLine reopens the same
  // styles from it.
  void EndLine(SourcePlace end) {
    for (auto style = open_.rbegin(); style != open_.rend(); ++style)
      line_.Add("{/" + *style + "}", end, 0);
    lines_.push_back(std::move(line_));
  }
  void Emit(const LayoutPiece& piece);

  // A reference, so the shape must outlive the filler.
  const LineShape& shape_;
  std::vector<PlacedText> lines_;
  PlacedText line_;
  int room_ = 0;
  int used_ = 0;  // columns of text on this line, the prefix not counted
  std::vector<std::string> open_;
  SourcePlace last_place_{1, 1};
};

void LineFiller::Emit(const LayoutPiece& piece) {
  last_place_ = piece.place;
  switch (piece.kind) {
    case LayoutPiece::Kind::kText:
      line_.Add(piece.notation, piece.place, piece.width);
      used_ += piece.width;
      break;
    case LayoutPiece::Kind::kStyleOn:
      open_.push_back(piece.notation);
      line_.Add("{" + piece.notation + "}", piece.place, 0);
      break;
    case LayoutPiece::Kind::kStyleOff: {
      // One that nothing switched on stays as it was written.
      const auto open = std::find(open_.rbegin(), open_.rend(), piece.notation);
      line_.Add("{/" + piece.notation + "}", piece.place, 0);
      if (open == open_.rend()) break;
      // next(open).base() turns the reverse iterator into a forward one at the same element, the
      // innermost style of that name.
      open_.erase(std::next(open).base());
      // With b on and i on inside it, switching i off writes {/i}{b}.
      if (!open_.empty()) line_.Add("{" + open_.back() + "}", piece.place, 0);
      break;
    }
    case LayoutPiece::Kind::kSpace:
    case LayoutPiece::Kind::kBreak:
      break;
  }
}

void LineFiller::Word(std::span<const LayoutPiece> word, const LayoutPiece* space) {
  int width = 0;
  for (const LayoutPiece& piece : word) width += piece.width;
  // Only text already on the line calls for a gap, so a line never begins with the space. With 70
  // of 76 columns used, a word of 5 fits (70 + 1 + 5) and one of 6 goes to the next line, where
  // its space is dropped.
  const int gap = used_ > 0 && space != nullptr ? 1 : 0;
  if (used_ > 0 && used_ + gap + width > room_) {
    Break(space != nullptr ? space->place : word.front().place);
  } else if (gap > 0) {
    line_.Add(" ", space->place, 1);
    ++used_;
  }
  for (const LayoutPiece& piece : word) {
    // Only a word wider than a whole line meets this: it goes on where the line ends.
    if (piece.width > 0 && used_ > 0 && used_ + piece.width > room_) Break(piece.place);
    Emit(piece);
  }
}

}  // namespace

void PlacedText::Add(std::string_view notation, SourcePlace place, int width) {
  text += notation;
  // Keeps one place per character of text: {b} adds three, all the same.
  places.insert(places.end(), CharacterCount(notation), place);
  columns += width;
}

void PlacedText::Append(const PlacedText& other) {
  text += other.text;
  places.insert(places.end(), other.places.begin(), other.places.end());
  columns += other.columns;
}

PlacedLine PlacedText::Finish(SourcePlace end) const {
  PlacedLine line{text, places};
  // The finished line has one place more than it has characters, for its end.
  line.places.push_back(end);
  return line;
}

PlacedLine PlacedText::Finish() const {
  return Finish(places.empty() ? SourcePlace{1, 1} : places.back());
}

std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = CharacterLength(text, at);
    characters.push_back(text.substr(at, length));
    at += length;
  }
  return characters;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at)) ++count;
  return count;
}

std::vector<int> CharacterWidths(std::string_view line, bool fold) {
  DiagnosticList ignored;
  LineContext context;
  context.fold = fold;
  context.errors = &ignored;
  const LineBytes bytes = ReadBodyLine(line, 1, 1, context);
  std::vector<int> widths(CharacterCount(line), 0);
  for (std::size_t i = 0; i < bytes.bytes.size();) {
    const auto byte = static_cast<uint8_t>(bytes.bytes[i]);
    if (byte == kPickMarker) {
      i = PastDrawnTarget(BytesOf(bytes.bytes), i, bytes.bytes.size());
      continue;
    }
    // The line was read as starting at column 1, so column - 1 is the character's index. Bytes
    // that share a place add up: a character folded to three bytes gets 3.
    const auto at = static_cast<std::size_t>(bytes.places[i].column - 1);
    if (!IsStyleCode(byte) && at < widths.size()) widths[at] += byte == kTab ? kTabColumns : 1;
    ++i;
  }
  return widths;
}

std::vector<PlacedText> FillLines(std::span<const LayoutPiece> pieces, const LineShape& shape) {
  LineFiller filler(shape);
  const LayoutPiece* space = nullptr;  // the space before the word being gathered
  std::size_t word_start = 0;
  const auto end_word = [&](std::size_t end) {
    if (end > word_start) filler.Word(pieces.subspan(word_start, end - word_start), space);
  };
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const LayoutPiece& piece = pieces[i];
    if (piece.kind != LayoutPiece::Kind::kSpace && piece.kind != LayoutPiece::Kind::kBreak)
      continue;
    // The word must be placed before space changes, as it still needs the space in front of it.
    end_word(i);
    if (piece.kind == LayoutPiece::Kind::kBreak) {
      filler.Break(piece.place);
      space = nullptr;
    } else if (i > word_start || space == nullptr) {
      // In a run of spaces the first one is kept, so the run counts as one gap at that place.
      space = &piece;
    }
    word_start = i + 1;
  }
  end_word(pieces.size());
  return filler.Finish();
}

}  // namespace tools
