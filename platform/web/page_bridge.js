// The web machine's calls into the page (platform/web/page_bridge.h). The page's script
// hands its side to the program as Module.nolvexPage (page.js); these only pass the
// arguments across, as views of the program's memory or as strings.
mergeInto(LibraryManager.library, {
  nolvex_page_present: function (cells, rows, cursorColumn, cursorRow, cursorVisible, blinking,
                                 picks, pickCount) {
    Module.nolvexPage.present(HEAPU8.subarray(cells, cells + rows * 160), rows,
                              {column: cursorColumn, row: cursorRow, visible: cursorVisible !== 0},
                              blinking !== 0, HEAP32.subarray(picks >> 2, (picks >> 2) + pickCount * 2));
  },
  nolvex_page_rows: function () { return Module.nolvexPage.rows(); },
  nolvex_page_next_input: function (key, keySize, code, codeSize, numbers) {
    var input = Module.nolvexPage.takeInput();
    if (!input) return 0;
    var n = numbers >> 2;
    if (input.kind === 1) {
      stringToUTF8(input.key, key, keySize);
      stringToUTF8(input.code, code, codeSize);
      HEAP32[n] = input.modifiers;
    } else if (input.kind === 2) {
      HEAP32[n] = input.action;
      HEAP32[n + 1] = input.button;
      HEAP32[n + 2] = input.column;
      HEAP32[n + 3] = input.row;
    } else {
      HEAP32[n] = input.rows;
    }
    return input.kind;
  },
  nolvex_page_wait: function (timeoutMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.nolvexPage.waitForInput(timeoutMs, function () { wakeUp(0); });
    });
  },
  nolvex_page_beep: function () { Module.nolvexPage.beep(); },
  nolvex_page_print: function (json) { Module.nolvexPage.print(JSON.parse(UTF8ToString(json))); },
  nolvex_page_download: function (name, bytes, count) {
    Module.nolvexPage.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + count));
  },
  nolvex_page_closed: function (code, text) { Module.nolvexPage.closed(code, UTF8ToString(text)); },
  nolvex_page_end: function () { return Asyncify.handleSleep(function () {}); },
});
