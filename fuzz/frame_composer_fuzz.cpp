// The frame composer from random earlier screens to random next ones, read back by a terminal
// emulator (libvterm): after every frame the terminal shows exactly the wanted cells, with the
// cursor where it was asked to be, and a frame that changes nothing sends nothing.
//
// Input: the first byte chooses the terminal (bits 0-1: xterm-256color, with back-colour
// erase; screen-256color, without; linux, eight colours; vt100, none) and whether its
// automatic margins are on (bit 2: off, the terminal of a type without them, or one that
// the full-screen mode has turned them off on), and how the rows are given (bits 3 on, of
// three: cells only; with ids; with ids and the rows that moved since the last frame, as the
// full screen gives them); the next two the screen's rows (1 to 24) and
// columns (2 to 48: libvterm keeps a wrap pending over a carriage return in a single column). Then
// the changes, one byte of what and a few of where: cells, rows of text, blocks of rows moved up or
// down, blank rows, a row copied, the terminal scribbled on by another program (what the composer
// knows forgotten), a resize, and frames.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/page_changes.h"
#include "platform/terminal/frame_composer.h"
#include "platform/terminal/terminal_codes.h"
#include "tests/support/cell_emulator.h"
#include "tests/support/known_rows.h"

namespace {

using terminal::CellEmulator;
using terminal::FrameCursor;
using terminal::Rendition;
using terminal::ScreenCell;

// The input from its first byte on; 0 once it is used up.
class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Left() const { return at_ < size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  bool Bool() { return (Byte() & 1) != 0; }
  int InRange(int least, int most) { return least + Byte() % (most - least + 1); }

 private:
  const uint8_t* data_;
  std::size_t size_, at_ = 0;
};

struct TerminalType {
  const char* name;
  int colours;
};
constexpr TerminalType kTerminals[] = {
    {"xterm-256color", 16}, {"screen-256color", 16}, {"linux", 8}, {"vt100", 0}};

// The terminal's codes, read once per type and margin setting.
const terminal::TerminalCodes& CodesFor(unsigned type, bool margins_off) {
  static terminal::TerminalCodes codes[std::size(kTerminals)][2];
  static bool read[std::size(kTerminals)][2];
  terminal::TerminalCodes& entry = codes[type][margins_off ? 1 : 0];
  if (!read[type][margins_off ? 1 : 0]) {
    if (!terminal::ReadTerminalCodesFor(kTerminals[type].name, entry)) {
      std::fprintf(stderr, "frame composer: terminfo has no %s\n", kTerminals[type].name);
      std::abort();
    }
    if (margins_off) entry.wraps_at_margin = false;
    read[type][margins_off ? 1 : 0] = true;
  }
  return entry;
}

class Page {
 public:
  Page(int colours, int rows, int columns) : rows_(rows), columns_(columns) {
    auto colour = [colours](int value) {
      return static_cast<int16_t>(colours == 0 ? -1 : value % colours);
    };
    renditions_ = {
        {-1, -1, 0},
        {colour(0), colour(7), 0},
        {colour(15), colour(4), 0},
        {colour(14), colour(4), terminal::kBold},
        {colour(7), colour(0), terminal::kUnderline},
        {colour(0), colour(7), terminal::kReverse},
        {colour(3), colour(1), terminal::kBlink},
        {colour(2), -1, 0},
    };
    cells_.assign(static_cast<std::size_t>(rows * columns), ScreenCell{});
  }

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  const ScreenCell* data() const { return cells_.data(); }
  // A cell to write: its row is noted as written.
  ScreenCell& At(int row, int column) {
    changes_.NoteWritten(row, row);
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }
  // What changed since the last frame, as the page's own record has it.
  platform::PageChanges& changes() { return changes_; }
  const ScreenCell& Cell(int row, int column) const {
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }

  Rendition RenditionOf(uint8_t choice) const { return renditions_[choice % renditions_.size()]; }

  // One byte: the glyph (low three bits) and the rendition.
  ScreenCell CellOf(uint8_t choice) const {
    static constexpr char32_t kGlyphs[] = {U' ', U' ', U'a', U'Z', U'7', U'é', U'═', U'█'};
    return ScreenCell{kGlyphs[choice & 7], RenditionOf(static_cast<uint8_t>(choice >> 3))};
  }

  // Text from `length` columns on, then blanks, in one rendition: how the viewer draws a line.
  void TextRow(int row, int length, uint8_t rendition, uint8_t letters) {
    for (int column = 0; column < columns_; ++column) {
      ScreenCell& cell = At(row, column);
      cell = ScreenCell{U' ', RenditionOf(rendition)};
      if (column < length) cell.glyph = static_cast<char32_t>('a' + (letters + column) % 26);
    }
  }

  void MoveRows(int top, int bottom, int by) {  // by > 0: up
    auto row_at = [&](int row) { return cells_.begin() + row * columns_; };
    if (by > 0) {
      std::copy(row_at(top + by), row_at(bottom + 1), row_at(top));
    } else {
      std::copy_backward(row_at(top), row_at(bottom + 1 + by), row_at(bottom + 1));
    }
    changes_.NoteMoved(top, bottom, by);
  }

 private:
  int rows_, columns_;
  std::vector<Rendition> renditions_;
  std::vector<ScreenCell> cells_;
  platform::PageChanges changes_;
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "frame composer: %s\n", what.c_str());
  std::abort();
}

enum class Given { kCells, kIds, kMoves };

struct Run {
  const terminal::TerminalCodes& codes;
  CellEmulator& emulator;
  terminal::ShownScreen& shown;
  Page& page;
  Given given;
  terminal::RowIds ids;
  int frames = 0;

  void Compose(FrameCursor cursor, std::string& out) {
    if (given == Given::kCells) {
      terminal::ComposeFrame(shown, codes, true, page.data(), cursor, out);
    } else {
      std::vector<const ScreenCell*> rows;
      rows.reserve(static_cast<std::size_t>(page.rows()));
      for (int row = 0; row < page.rows(); ++row)
        rows.push_back(page.data() + static_cast<std::size_t>(row * page.columns()));
      terminal::WantedScreen wanted{rows.data(), ids.For(page.data(), page.rows(), page.columns())};
      const std::vector<terminal::MovedRows> blocks =
          terminal::MovedBlocks(page.changes().CameFrom(), page.rows());
      if (given == Given::kMoves) {
        wanted.moves_known = true;
        wanted.moved = blocks.data();
        wanted.moved_count = static_cast<int>(blocks.size());
      }
      terminal::ComposeFrame(shown, codes, true, wanted, cursor, out);
    }
    page.changes().Restart();
  }

  void Frame(FrameCursor cursor) {
    std::string out;
    Compose(cursor, out);
    emulator.Feed(out);
    ++frames;
    for (int row = 0; row < page.rows(); ++row) {
      for (int column = 0; column < page.columns(); ++column) {
        const ScreenCell seen = emulator.Cell(row, column);
        const ScreenCell& wanted = page.Cell(row, column);
        if (!terminal::LooksAlike(seen, wanted)) {
          char where[200];
          std::snprintf(where, sizeof where,
                        "frame %d: row %d column %d shows U+%04X (%d on %d, flags %d), wanted "
                        "U+%04X (%d on %d, flags %d)",
                        frames, row, column, static_cast<unsigned>(seen.glyph),
                        seen.rendition.foreground, seen.rendition.background, seen.rendition.flags,
                        static_cast<unsigned>(wanted.glyph), wanted.rendition.foreground,
                        wanted.rendition.background, wanted.rendition.flags);
          Fail(where);
        }
      }
    }
    if (cursor.visible &&
        (emulator.CursorRow() != cursor.row || emulator.CursorColumn() != cursor.column)) {
      Fail("frame " + std::to_string(frames) + ": the cursor is not where it was asked to be");
    }
    if (!codes.civis.empty() && emulator.CursorVisible() != cursor.visible)
      Fail("frame " + std::to_string(frames) + ": the cursor is not shown as asked");
    std::string again;
    Compose(cursor, again);
    if (!again.empty()) Fail("frame " + std::to_string(frames) + ": an unchanged frame sent bytes");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Input input(data, size);
  const uint8_t setup = input.Byte();
  const unsigned type = setup & 3;
  const bool margins_off = (setup & 4) != 0;
  const terminal::TerminalCodes& codes = CodesFor(type, margins_off);
  int rows = input.InRange(1, 24);
  int columns = input.InRange(2, 48);

  CellEmulator emulator(rows, columns);
  if (margins_off) emulator.Feed("\x1b[?7l");  // DECAWM off, as a terminal without am behaves
  Page page(kTerminals[type].colours, rows, columns);
  terminal::ShownScreen shown;
  terminal::ForgetShownScreen(shown, rows, columns);
  Run run{codes, emulator, shown, page, static_cast<Given>((setup >> 3) % 3), {}};

  while (input.Left()) {
    const uint8_t what = input.Byte();
    const int row = input.InRange(0, page.rows() - 1);
    switch (what % 9) {
      case 0: {  // a few cells in a row
        int column = input.InRange(0, page.columns() - 1);
        for (int n = input.InRange(1, 4); n > 0 && column < page.columns(); --n)
          page.At(row, column++) = page.CellOf(input.Byte());
        break;
      }
      case 1:  // a row of text
        page.TextRow(row, input.InRange(0, page.columns()), input.Byte(), input.Byte());
        break;
      case 2: {  // a block of rows moves up or down, new text comes in or not
        const int bottom = input.InRange(row, page.rows() - 1);
        const int by = input.InRange(1, bottom - row + 1);
        const bool up = input.Bool();
        if (by <= bottom - row) page.MoveRows(row, bottom, up ? by : -by);
        const uint8_t rendition = input.Byte();
        if (rendition & 0x80) break;  // the rows it leaves keep what they showed
        for (int r = up ? bottom + 1 - by : row; r < (up ? bottom + 1 : row + by); ++r)
          page.TextRow(r, input.InRange(0, page.columns()), rendition, static_cast<uint8_t>(r));
        break;
      }
      case 3: {  // blank rows of one background
        const Rendition rendition = page.RenditionOf(input.Byte());
        for (int r = row, n = input.InRange(1, page.rows()); r < page.rows() && n > 0; ++r, --n) {
          for (int column = 0; column < page.columns(); ++column)
            page.At(r, column) = ScreenCell{U' ', rendition};
        }
        break;
      }
      case 4: {  // a row copied to another
        const int to = input.InRange(0, page.rows() - 1);
        for (int column = 0; column < page.columns(); ++column)
          page.At(to, column) = page.Cell(row, column);
        break;
      }
      case 5: {  // another program writes on the terminal: the composer must forget it
        std::string scribble = "\x1b[" + std::to_string(row + 1) + ";1H\x1b[" +
                               std::to_string(30 + input.InRange(0, 7)) + "mzz";
        if (input.Bool() && !codes.csr.empty())
          scribble += terminal::Expand(codes.csr, row, page.rows() - 1);
        emulator.Feed(scribble);
        terminal::ForgetShownScreen(shown, page.rows(), page.columns());
        break;
      }
      case 6: {  // a resize: what the terminal shows after it is its own affair
        rows = input.InRange(1, 24);
        columns = input.InRange(2, 48);
        emulator.Resize(rows, columns);
        Page resized(kTerminals[type].colours, rows, columns);
        for (int r = 0; r < std::min(rows, page.rows()); ++r) {
          for (int column = 0; column < std::min(columns, page.columns()); ++column)
            resized.At(r, column) = page.Cell(r, column);
        }
        page = resized;
        page.changes().NoteWritten(0, rows - 1);  // a new screen: no row is known
        terminal::ForgetShownScreen(shown, rows, columns);
        break;
      }
      default: {  // a frame
        const FrameCursor cursor{row, input.InRange(0, page.columns() - 1), input.Bool()};
        run.Frame(cursor);
      }
    }
  }
  run.Frame(FrameCursor{0, 0, false});
  return 0;
}
