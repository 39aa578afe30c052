// The text page as the terminal's rows, kept from frame to frame and made again only where
// the page changed: a page row that is the same as one the last frame showed, where it stood
// or moved, keeps its cells and its id (see WantedScreen), so that making a frame costs the
// rows that changed, and the frame composer finds the rows that stayed or moved by their ids.
//
// Convention: rows from 0, the page's rows as the full screen places them (its top rows, and
// on the terminal's last row the page's last one); kPageColumns cells of each row come from
// the page, the ones right of them and the rows below the page are blank in the terminal's
// own colours. Each row's cells are a slot of columns cells; rows that show the same page row
// may share a slot.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/machine.h"
#include "platform/page_changes.h"
#include "platform/terminal/cell_style.h"
#include "platform/terminal/frame_composer.h"
#include "platform/terminal/screen_cell.h"

namespace terminal {

// How each attribute byte draws a cell: its colours and attributes, or a blank.
struct AttributeLook {
  Rendition rendition;
  bool invisible = false;
  bool marks_blanks = false;  // MarksBlanks(rendition): its spaces are no blanks
};

struct WantedPage {
  int rows = 0, columns = 0;
  std::vector<ScreenCell> cells;          // slots of columns cells; the last is blank
  std::vector<platform::Cell> made_from;  // each slot's page row
  // The page rows the last frame showed, row by row as they stood: a scroll shows as a block
  // of them found again a few rows away, compared in a few long runs rather than row by row.
  std::vector<platform::Cell> shown_page;
  std::vector<uint64_t> slot_hashes, slot_ids;
  std::vector<int> slot_visible, slot_plain_from;
  std::vector<int> slot_of_row, new_slot_of_row, row_of_slot, hash_heads, hash_next;
  std::vector<uint64_t> row_hashes;  // of the rows found nowhere (unfound_rows), in turn
  std::vector<int> unfound_rows;
  std::vector<uint8_t> slot_taken;
  // What the frame composer gets (WantedScreen), row by row, and the same being made for the
  // next frame.
  std::vector<const ScreenCell*> row_cells, new_row_cells;
  std::vector<uint64_t> row_ids, new_row_ids;
  std::vector<int> row_visible, row_plain_from, new_row_visible, new_row_plain_from;
  std::vector<MovedRows> moved_rows;  // the rows not where the last frame had them
  int page_rows_shown = 0;            // rows of the page the last frame showed
  bool shown_page_kept = false;       // shown_page holds them (a frame made by the page's changes
                                      // has no need of it)
  uint64_t next_id = 2;               // 1 is the blank row's
  bool valid = false;                 // the slots hold what they were made from
  bool scribbled = false;             // the cells were lent for something else (ScribbleOn)
  bool blinking = false;
  ColourDepth depth = ColourDepth::kSixteen;
  std::array<AttributeLook, 256> looks{};
};

// Room for a terminal of rows x columns (columns of at least kPageColumns); the next frame
// makes every row.
void ResizeWantedPage(WantedPage& wanted, int rows, int columns);

// The wanted screen for the page (page_rows rows of kPageColumns cells), each byte drawn as
// glyphs gives it. glyphs and depth must stay the same from frame to frame; a change of
// blinking makes every row again. changes, where given, is what changed on the page since
// the last frame: the rows it names as moved or kept are taken at its word and not looked
// at, and it is started again for the next frame.
WantedScreen MakeWantedPage(WantedPage& wanted, const std::array<ScreenCell, 256>& glyphs,
                            ColourDepth depth, const platform::Cell* page, int page_rows,
                            bool blinking, platform::PageChanges* changes = nullptr);

// The cells as one blank block of rows x columns, for a frame that is no page (the size
// notice); the next page is made again from nothing.
ScreenCell* ScribbleOn(WantedPage& wanted);

}  // namespace terminal
