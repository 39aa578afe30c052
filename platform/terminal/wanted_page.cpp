// Rows are found again by their page cells: first where the row before them was found to
// have come from (a scroll moves every row by as much), then where they stood, each as a run
// of rows compared against the last frame's page in long blocks, then by a hash of the page
// row among all the slots of the last frame. Only rows found nowhere are
// made, each cell by the attribute's look from a table made once for the blink setting.
#include "platform/terminal/wanted_page.h"

#include <algorithm>
#include <cstring>

namespace terminal {
namespace {

constexpr uint64_t kBlankRowId = 1;
constexpr std::size_t kRowBytes = sizeof(platform::Cell) * platform::kPageColumns;
static_assert(sizeof(platform::Cell) == 2, "page rows are compared as bytes");

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

uint64_t HashRow(const platform::Cell* row) {
  uint64_t hash = 0xcbf29ce484222325u;
  const auto* bytes = reinterpret_cast<const unsigned char*>(row);
  for (std::size_t at = 0; at < kRowBytes; at += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, bytes + at, sizeof word);
    hash = (hash ^ word) * 0x100000001b3u;
    hash ^= hash >> 29;
  }
  return hash | 1;  // never 0, which marks an empty place in the table
}

void MakeLooks(WantedPage& wanted, ColourDepth depth, bool blinking) {
  for (int attribute = 0; attribute < 256; ++attribute) {
    const CellStyle style = StyleForAttribute(static_cast<uint8_t>(attribute), blinking, depth);
    AttributeLook& look = wanted.looks[Index(attribute)];
    look = AttributeLook{};
    look.invisible = style.invisible;
    if (style.bold) look.rendition.flags |= kBold;
    if (style.blink) look.rendition.flags |= kBlink;
    if (style.underline) look.rendition.flags |= kUnderline;
    if (style.reverse) look.rendition.flags |= kReverse;
    if (depth != ColourDepth::kMonochrome) {
      int foreground = style.foreground;
      if (style.invisible) foreground = style.background == 0 ? 7 : 0;
      look.rendition.foreground =
          static_cast<int16_t>(AnsiColour(static_cast<uint8_t>(foreground)));
      look.rendition.background = static_cast<int16_t>(AnsiColour(style.background));
    }
    look.marks_blanks = MarksBlanks(look.rendition);
  }
  wanted.depth = depth;
  wanted.blinking = blinking;
}

ScreenCell* Slot(WantedPage& wanted, int slot) {
  return wanted.cells.data() + Index(slot) * Index(wanted.columns);
}

void MakeRow(WantedPage& wanted, const std::array<ScreenCell, 256>& glyphs, int slot,
             const platform::Cell* page_row) {
  ScreenCell* cells = Slot(wanted, slot);
  // In colour every cell has a background of the page's own; without, a row is plain after
  // its last visible cell.
  const bool coloured = wanted.depth != ColourDepth::kMonochrome;
  int visible = 0, plain_from = 0;
  for (int column = 0; column < platform::kPageColumns; ++column) {
    const platform::Cell cell = page_row[column];
    const AttributeLook& look = wanted.looks[cell.attribute];
    const ScreenCell& glyph = glyphs[look.invisible ? ' ' : cell.character];
    ScreenCell& drawn = cells[column];
    drawn.glyph = glyph.glyph;
    drawn.rendition = look.rendition;
    drawn.rendition.flags |= glyph.rendition.flags;
    // IsBlank(drawn), by what the attribute and the glyph each bring.
    if (glyph.glyph != U' ' || look.marks_blanks || glyph.rendition.flags != 0) {
      ++visible;
      plain_from = column + 1;
    }
  }
  std::memcpy(wanted.made_from.data() + Index(slot) * platform::kPageColumns, page_row, kRowBytes);
  wanted.slot_visible[Index(slot)] = visible;
  wanted.slot_plain_from[Index(slot)] = coloured ? platform::kPageColumns : plain_from;
}

bool SameRow(const WantedPage& wanted, int slot, const platform::Cell* page_row) {
  return std::memcmp(wanted.made_from.data() + Index(slot) * platform::kPageColumns, page_row,
                     kRowBytes) == 0;
}

std::size_t TablePlace(const WantedPage& wanted, uint64_t hash) {
  return static_cast<std::size_t>(hash >> 17) & (wanted.hash_heads.size() - 1);
}

// The slots by their hashes: each place of the table heads a chain of slots. Every slot that
// holds a row made since the last resize is in it, whether a row shows it or not.
void TakeOutOfTable(WantedPage& wanted, int slot) {
  int* link = &wanted.hash_heads[TablePlace(wanted, wanted.slot_hashes[Index(slot)])];
  while (*link >= 0 && *link != slot) link = &wanted.hash_next[Index(*link)];
  if (*link == slot) *link = wanted.hash_next[Index(slot)];
}

void PutInTable(WantedPage& wanted, int slot, uint64_t hash) {
  if (wanted.slot_ids[Index(slot)] != 0) TakeOutOfTable(wanted, slot);
  wanted.slot_hashes[Index(slot)] = hash;
  int& head = wanted.hash_heads[TablePlace(wanted, hash)];
  wanted.hash_next[Index(slot)] = head;
  head = slot;
}

// How many rows from the first, up to count, are the same in a and b (rows of kPageColumns
// cells, one after another): compared a block of rows at a time, then row by row in the block
// that differs.
int SameRowsRun(const platform::Cell* a, const platform::Cell* b, int count) {
  constexpr int kBlockRows = 8;
  int same = 0;
  while (count - same >= kBlockRows &&
         std::memcmp(a + Index(same) * platform::kPageColumns,
                     b + Index(same) * platform::kPageColumns, kRowBytes * kBlockRows) == 0) {
    same += kBlockRows;
  }
  while (same < count && std::memcmp(a + Index(same) * platform::kPageColumns,
                                     b + Index(same) * platform::kPageColumns, kRowBytes) == 0) {
    ++same;
  }
  return same;
}

// Copies count rows, a row at a time: one copy of a whole page would be a string instruction,
// slower than the vector moves of a row's copy.
void CopyRows(platform::Cell* to, const platform::Cell* from, int count) {
  for (int row = 0; row < count; ++row)
    std::memcpy(to + Index(row) * platform::kPageColumns,
                from + Index(row) * platform::kPageColumns, kRowBytes);
}

int FindByHash(const WantedPage& wanted, uint64_t hash, const platform::Cell* page_row) {
  for (int slot = wanted.hash_heads[TablePlace(wanted, hash)]; slot >= 0;
       slot = wanted.hash_next[Index(slot)]) {
    if (wanted.slot_hashes[Index(slot)] == hash && SameRow(wanted, slot, page_row)) return slot;
  }
  return -1;
}

// The first free slot from `from` on: there is always one for each row still to be made.
int FreeSlot(const WantedPage& wanted, int from) {
  const void* free =
      std::memchr(wanted.slot_taken.data() + from, 0, wanted.slot_taken.size() - Index(from));
  return static_cast<int>(static_cast<const uint8_t*>(free) - wanted.slot_taken.data());
}

// The rows made in the slots no row takes: those found nowhere, in turn, each from its page
// row (page_row(row)).
template <typename PageRow>
void MakeUnfoundRows(WantedPage& wanted, const std::array<ScreenCell, 256>& glyphs, int unfound,
                     PageRow page_row) {
  int free_slot = 0;
  for (int made = 0; made < unfound; ++made) {
    const int row = wanted.unfound_rows[Index(made)];
    free_slot = FreeSlot(wanted, free_slot);
    wanted.slot_taken[Index(free_slot)] = 1;
    MakeRow(wanted, glyphs, free_slot, page_row(row));
    PutInTable(wanted, free_slot, wanted.row_hashes[Index(made)]);
    wanted.slot_ids[Index(free_slot)] = wanted.next_id++;
    wanted.new_slot_of_row[Index(row)] = free_slot;
  }
}

// The next frame's row `row` shows the slot.
void PutSlotAt(WantedPage& wanted, int row, int slot) {
  const std::size_t at = Index(row);
  wanted.new_slot_of_row[at] = slot;
  wanted.new_row_cells[at] = Slot(wanted, slot);
  wanted.new_row_ids[at] = wanted.slot_ids[Index(slot)];
  wanted.new_row_visible[at] = wanted.slot_visible[Index(slot)];
  wanted.new_row_plain_from[at] = wanted.slot_plain_from[Index(slot)];
}

// The next frame's rows from `row` on, count of them, are this frame's from `from` on.
void TakeRows(WantedPage& wanted, int row, int from, int count) {
  auto take = [row, from, count](auto& to, const auto& of) {
    std::copy_n(of.begin() + from, count, to.begin() + row);
  };
  take(wanted.new_slot_of_row, wanted.slot_of_row);
  take(wanted.new_row_cells, wanted.row_cells);
  take(wanted.new_row_ids, wanted.row_ids);
  take(wanted.new_row_visible, wanted.row_visible);
  take(wanted.new_row_plain_from, wanted.row_plain_from);
}

// The rows made for the next frame (PutSlotAt, TakeRows) are the ones the composer gets.
void ShowNewRows(WantedPage& wanted) {
  std::swap(wanted.slot_of_row, wanted.new_slot_of_row);
  std::swap(wanted.row_cells, wanted.new_row_cells);
  std::swap(wanted.row_ids, wanted.new_row_ids);
  std::swap(wanted.row_visible, wanted.new_row_visible);
  std::swap(wanted.row_plain_from, wanted.new_row_plain_from);
}

// Each row by what the page says of it: the rows that moved or stayed are taken in blocks
// from where they were, unlooked at; a written one is its old slot where it was written as
// it stood, else found by its hash or made. The last frame showed the page's rows one to one,
// as this one does. The rows not where they were are listed for the frame composer.
void FollowChanges(WantedPage& wanted, const std::array<ScreenCell, 256>& glyphs,
                   const platform::Cell* page, int page_rows, const int* came_from) {
  std::vector<MovedRows>& moved = wanted.moved_rows;
  moved.clear();
  // A written row not known to be any of the last frame's joins the block of such rows above it.
  auto note_unknown = [&moved](int row) {
    if (!moved.empty() && moved.back().from < 0 && moved.back().last == row - 1) {
      moved.back().last = row;
    } else {
      moved.push_back({row, row, -1});
    }
  };
  int unfound = 0;
  for (int row = 0; row < page_rows;) {
    const int from = came_from[row];
    if (from >= 0 && from < page_rows) {
      const int by = from - row;
      const int end = platform::EndOfMovedRun(came_from, row, page_rows - std::max(by, 0), by);
      TakeRows(wanted, row, from, end - row);
      if (by != 0) moved.push_back({row, end - 1, from});
      row = end;
      continue;
    }
    const platform::Cell* cells = page + Index(row) * platform::kPageColumns;
    const int old_slot = wanted.slot_of_row[Index(row)];
    if (SameRow(wanted, old_slot, cells)) {
      PutSlotAt(wanted, row, old_slot);
    } else {
      note_unknown(row);
      const uint64_t hash = HashRow(cells);
      const int found = FindByHash(wanted, hash, cells);
      if (found >= 0) {
        PutSlotAt(wanted, row, found);
      } else {
        wanted.unfound_rows[Index(unfound)] = row;
        wanted.row_hashes[Index(unfound++)] = hash;
      }
    }
    ++row;
  }
  if (unfound > 0) {  // the slots the other rows take
    int* slots = wanted.new_slot_of_row.data();
    for (int made = 0; made < unfound; ++made)
      slots[wanted.unfound_rows[Index(made)]] = wanted.rows;
    std::fill(wanted.slot_taken.begin(), wanted.slot_taken.end(), 0);
    for (int row = 0; row < page_rows; ++row) wanted.slot_taken[Index(slots[row])] = 1;
  }
  MakeUnfoundRows(wanted, glyphs, unfound,
                  [page](int row) { return page + Index(row) * platform::kPageColumns; });
  for (int made = 0; made < unfound; ++made) {
    const int row = wanted.unfound_rows[Index(made)];
    PutSlotAt(wanted, row, wanted.new_slot_of_row[Index(row)]);
  }
  if (page_rows < wanted.rows) TakeRows(wanted, page_rows, page_rows, wanted.rows - page_rows);
  ShowNewRows(wanted);
  wanted.shown_page_kept = false;
}

// Each row found again where it can be, by a look at the page: where the row before it was
// found to have come from, where it stood, or by its hash; the others are made.
void FindRows(WantedPage& wanted, const std::array<ScreenCell, 256>& glyphs,
              const platform::Cell* page, int page_rows) {
  const int blank_slot = wanted.rows;
  const int shown_rows = std::min(page_rows, wanted.rows);
  auto page_row = [&](int row) {
    return page + Index(row == shown_rows - 1 ? page_rows - 1 : row) * platform::kPageColumns;
  };
  int moved_by = 0, unfound = 0;
  const int old_rows = wanted.valid ? wanted.page_rows_shown : 0;
  // The rows that can be compared in blocks with what the last frame showed.
  const int kept_rows = wanted.shown_page_kept ? old_rows : 0;
  const std::vector<int>& old_slots = wanted.slot_of_row;
  std::vector<int>& slots = wanted.new_slot_of_row;
  std::fill(wanted.slot_taken.begin(), wanted.slot_taken.end(), 0);
  platform::Cell* shown_page = wanted.shown_page.data();
  auto shown_row = [shown_page](int row) {
    return shown_page + Index(row) * platform::kPageColumns;
  };
  // Rows found as a block: from row on, the rows of the last frame from `from` on, up to the
  // page's last row shown (which comes from the page's end, not after the row above it).
  auto take_run = [&](int row, int from) {
    const int most = std::min(shown_rows - 1 - row, kept_rows - from);
    const int run = most > 0 ? SameRowsRun(page_row(row), shown_row(from), most) : 0;
    for (int i = 0; i < run; ++i) {
      const int found = old_slots[Index(from + i)];
      slots[Index(row + i)] = found;
      wanted.slot_taken[Index(found)] = 1;
    }
    return run;
  };
  for (int row = 0; row < shown_rows;) {
    const platform::Cell* cells = page_row(row);
    const int moved_from = row + moved_by;
    if (moved_by != 0 && moved_from >= 0 && moved_from < old_rows) {
      const int run = take_run(row, moved_from);
      if (run > 0) {
        row += run;
        continue;
      }
    }
    if (row < old_rows) {
      const int run = take_run(row, row);
      if (run > 0) {
        moved_by = 0;
        row += run;
        continue;
      }
    }
    // The page's last row shown is no part of a run: it is looked for on its own.
    const bool last = row == shown_rows - 1;
    int found = -1;
    if (last && moved_by != 0 && moved_from >= 0 && moved_from < old_rows &&
        SameRow(wanted, old_slots[Index(moved_from)], cells)) {
      found = old_slots[Index(moved_from)];
    } else if (last && row < old_rows && SameRow(wanted, old_slots[Index(row)], cells)) {
      found = old_slots[Index(row)];
      moved_by = 0;
    } else {
      const uint64_t hash = HashRow(cells);
      if (old_rows > 0) {
        found = FindByHash(wanted, hash, cells);
        if (found >= 0) moved_by = wanted.row_of_slot[Index(found)] - row;
      }
      if (found < 0) {
        wanted.unfound_rows[Index(unfound)] = row;
        wanted.row_hashes[Index(unfound++)] = hash;
        ++row;
        continue;
      }
    }
    slots[Index(row)] = found;
    wanted.slot_taken[Index(found)] = 1;
    ++row;
  }
  MakeUnfoundRows(wanted, glyphs, unfound, page_row);
  for (int row = shown_rows; row < wanted.rows; ++row) slots[Index(row)] = blank_slot;
  if (shown_rows > 0) {
    CopyRows(wanted.shown_page.data(), page, shown_rows - 1);
    CopyRows(shown_row(shown_rows - 1), page_row(shown_rows - 1), 1);
  }
  wanted.shown_page_kept = true;
  for (int row = 0; row < wanted.rows; ++row) {
    const int slot = slots[Index(row)];
    wanted.row_of_slot[Index(slot)] = row;
    PutSlotAt(wanted, row, slot);
  }
  ShowNewRows(wanted);
}

}  // namespace

void ResizeWantedPage(WantedPage& wanted, int rows, int columns) {
  wanted.rows = rows;
  wanted.columns = columns;
  const std::size_t slots = Index(rows) + 1;
  wanted.cells.assign(slots * Index(columns), ScreenCell{});
  wanted.made_from.assign(slots * platform::kPageColumns, platform::Cell{});
  wanted.shown_page.assign(Index(rows) * platform::kPageColumns, platform::Cell{});
  wanted.slot_hashes.assign(slots, 0);
  wanted.slot_ids.assign(slots, 0);
  wanted.slot_visible.assign(slots, 0);
  wanted.slot_plain_from.assign(slots, 0);
  wanted.slot_ids[Index(rows)] = kBlankRowId;
  wanted.slot_of_row.assign(Index(rows), rows);
  wanted.new_slot_of_row.assign(Index(rows), rows);
  wanted.row_of_slot.assign(slots, 0);
  std::size_t table = 16;
  while (table < slots * 2) table *= 2;
  wanted.hash_heads.assign(table, -1);
  wanted.hash_next.assign(slots, -1);
  wanted.row_hashes.assign(Index(rows), 0);
  wanted.unfound_rows.assign(Index(rows), 0);
  wanted.slot_taken.assign(slots, 0);
  for (auto* cells : {&wanted.row_cells, &wanted.new_row_cells})
    cells->assign(Index(rows), nullptr);
  for (auto* ids : {&wanted.row_ids, &wanted.new_row_ids}) ids->assign(Index(rows), 0);
  for (auto* counts : {&wanted.row_visible, &wanted.row_plain_from, &wanted.new_row_visible,
                       &wanted.new_row_plain_from}) {
    counts->assign(Index(rows), 0);
  }
  wanted.moved_rows.clear();
  wanted.moved_rows.reserve(Index(rows));
  wanted.page_rows_shown = 0;
  wanted.shown_page_kept = false;
  wanted.valid = false;
  wanted.scribbled = false;
}

ScreenCell* ScribbleOn(WantedPage& wanted) {
  std::fill(wanted.cells.begin(), wanted.cells.end(), ScreenCell{});
  wanted.scribbled = true;
  wanted.valid = false;
  return wanted.cells.data();
}

WantedScreen MakeWantedPage(WantedPage& wanted, const std::array<ScreenCell, 256>& glyphs,
                            ColourDepth depth, const platform::Cell* page, int page_rows,
                            bool blinking, platform::PageChanges* changes) {
  if (wanted.scribbled) {
    std::fill(wanted.cells.begin(), wanted.cells.end(), ScreenCell{});
    wanted.scribbled = false;
  }
  if (!wanted.valid || wanted.blinking != blinking || wanted.depth != depth) {
    MakeLooks(wanted, depth, blinking);
    wanted.valid = false;
    std::fill(wanted.hash_heads.begin(), wanted.hash_heads.end(), -1);
    std::fill(wanted.slot_ids.begin(), wanted.slot_ids.end() - 1, 0);
  }
  const bool by_changes = changes != nullptr && wanted.valid && page_rows <= wanted.rows &&
                          wanted.page_rows_shown == page_rows;
  if (by_changes) {
    FollowChanges(wanted, glyphs, page, page_rows, changes->CameFrom());
  } else {
    FindRows(wanted, glyphs, page, page_rows);
  }
  if (changes != nullptr) changes->Restart();
  wanted.page_rows_shown = std::min(page_rows, wanted.rows);
  wanted.valid = true;
  return WantedScreen{wanted.row_cells.data(),
                      wanted.row_ids.data(),
                      wanted.row_visible.data(),
                      wanted.row_plain_from.data(),
                      by_changes,
                      wanted.moved_rows.data(),
                      static_cast<int>(wanted.moved_rows.size())};
}

}  // namespace terminal
