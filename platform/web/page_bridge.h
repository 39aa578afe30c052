// The calls between the web machine and the page's script (page_bridge.js, linked in as
// emscripten's JavaScript library). The page holds the display, the queue of the reader's
// input and the routes to the browser's print dialog and downloads; the machine asks for what
// it needs. Only nolvex_page_wait returns to the browser while it waits (ASYNCIFY).
#pragma once

#include <cstdint>

extern "C" {

// Shows the text page: rows * 80 cells of character and attribute, and the menu picks as
// links: pick_count cells, each its column and row.
void nolvex_page_present(const uint8_t* cells, int rows, int cursor_column, int cursor_row,
                         int cursor_visible, int blinking, const int* picks, int pick_count);
// The rows the window holds now (at least 24).
int nolvex_page_rows(void);

enum PageInputKind {
  kPageInputNone = 0,
  kPageInputKey = 1,
  kPageInputPointer = 2,
  kPageInputSize = 3
};
// Takes the oldest input the page queued. A key gives its name and code (UTF-8, cut to the
// sizes) and numbers[0] its modifiers (1 Shift, 2 Ctrl, 4 Alt); a pointer event numbers[0..3]
// as action (platform::PointerAction), button, column, row; a size numbers[0] the rows.
int nolvex_page_next_input(char* key, int key_size, char* code, int code_size, int* numbers);
// Returns to the browser until the page has queued input, or timeout_ms passed (-1: no limit).
void nolvex_page_wait(int timeout_ms);

void nolvex_page_beep(void);
// The printer's pages (printed_pages.h's JSON) to the browser's print dialog.
void nolvex_page_print(const char* pages_json);
// A file the program wrote, offered to the reader as a download under that name.
void nolvex_page_download(const char* name, const uint8_t* bytes, int count);
// The program ended with the code; text: what it wrote before any frame (UTF-8), if anything.
void nolvex_page_closed(int code, const char* text);
// Returns to the browser for good: the program has ended, and the page drops it.
void nolvex_page_end(void);
}
