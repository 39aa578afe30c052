// The page's side of the web machine (platform/web/web_machine.h): it shows the frames the
// program hands over as rows of DOM text, queues the reader's keys, pointer and touch events
// and the window's sizes for the program to take, and carries printing and downloads to the
// browser. The program itself is the WebAssembly in #nolvex-wasm, started by the glue that
// emscripten made (NolvexProgram); the page's fragment is its parameter.
//
// Text from the document reaches the page only through textContent: a byte of the document
// is a glyph, never markup.
(function () {
  'use strict';

  const kColumns = 80;
  const kMinimumRows = 24;
  const kMaxRows = 255;
  const kWheelStep = 100;  // pixels of wheel movement that make one turn of the wheel
  // The VGA's sixteen text colours, in the PC's order.
  const kPalette = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500',
    '#aaaaaa', '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55',
    '#ffffff'];
  const kShift = 1, kCtrl = 2, kAlt = 4;
  const PointerAction = {press: 0, release: 1, drag: 2, wheelUp: 3, wheelDown: 4};

  const screen = document.getElementById('screen');
  const closedBox = document.getElementById('closed');
  const closedText = document.getElementById('closed-text');
  const printBox = document.getElementById('print');
  const keysButton = document.getElementById('keys-button');
  const keysNote = document.getElementById('keys-note');

  // What the tests and the benchmarks watch: the state, frames shown, the exit code, and the
  // times (performance.now) of the first frame, the last input queued and the last frame.
  const status = {state: 'loading', frames: 0, exitCode: null, firstFrameMs: null, printed: 0,
    downloads: 0, inputMs: null, frameMs: null};
  window.nolvex = status;

  function decodeBase64(text) {
    const binary = atob(text.replace(/\s+/g, ''));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  const compiled = WebAssembly.compile(decodeBase64(
    document.getElementById('nolvex-wasm').textContent));

  // The colour classes, made once: f0..f15 foregrounds, b0..b15 backgrounds.
  (function makeColourClasses() {
    const style = document.createElement('style');
    let rules = '';
    kPalette.forEach((colour, n) => {
      rules += `#screen .f${n}{color:${colour}}#screen .b${n}{background-color:${colour}}`;
    });
    style.textContent = rules;
    document.head.appendChild(style);
  })();

  // Sizing ------------------------------------------------------------------------------------

  let fontSize = 16, rowHeight = 19, cellWidth = 9.6, rows = kMinimumRows;

  // The font's width and row height per pixel of font size, measured once.
  const metrics = (function measure() {
    const probe = document.createElement('span');
    probe.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;font-size:100px;' +
      'line-height:normal;font-family:' + getComputedStyle(screen).fontFamily;
    probe.textContent = '\u2588'.repeat(kColumns);
    document.body.appendChild(probe);
    const box = probe.getBoundingClientRect();
    probe.remove();
    return {width: box.width / kColumns / 100, height: Math.max(box.height / 100, 1.0)};
  })();

  // Rows are whole pixels high and no higher than the font's own line, so that the
  // backgrounds leave no seams and box drawing reaches from row to row.
  function fitWindow() {
    const width = document.documentElement.clientWidth || window.innerWidth;
    const height = document.documentElement.clientHeight || window.innerHeight;
    const byWidth = width / (kColumns * metrics.width);
    const byHeight = height / (kMinimumRows * metrics.height);
    fontSize = Math.max(4, Math.floor(Math.min(byWidth, byHeight) * 10) / 10);
    rowHeight = Math.max(1, Math.ceil(fontSize * metrics.height));
    cellWidth = fontSize * metrics.width;
    screen.style.setProperty('--font-size', fontSize + 'px');
    screen.style.setProperty('--row-height', rowHeight + 'px');
    return Math.min(kMaxRows, Math.max(kMinimumRows, Math.floor(height / rowHeight)));
  }

  // Input --------------------------------------------------------------------------------------

  let inputs = [];
  let waiting = null;  // the program's wait: {resume, timer}

  function queueInput(input) {
    if (status.state !== 'running') return;
    status.inputMs = performance.now();
    inputs.push(input);
    if (waiting) {
      const resume = waiting.resume;
      clearTimeout(waiting.timer);
      waiting = null;
      resume();
    }
  }

  function modifiersOf(event) {
    return (event.shiftKey ? kShift : 0) | (event.ctrlKey ? kCtrl : 0) | (event.altKey ? kAlt : 0);
  }

  const kNamedKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp',
    'PageDown', 'Home', 'End', 'Insert', 'Delete', 'Escape', 'Enter', 'Backspace', 'F1', 'F2',
    'F3', 'F4', 'F6', 'F7', 'F8', 'F9', 'F10', 'Cancel']);

  // Whether the program takes the key; the browser keeps the rest (Tab, F5, F11, F12, its own
  // Ctrl and Meta keys, Ctrl-C while text is selected).
  function programTakes(event) {
    if (event.metaKey || event.isComposing) return false;
    const key = event.key;
    if (event.ctrlKey) {
      if (/^(PageUp|PageDown|Home|End|ArrowUp|ArrowDown|ArrowLeft|ArrowRight|Cancel)$/.test(key)) {
        return true;
      }
      return event.code === 'KeyC' && !event.altKey && window.getSelection().isCollapsed;
    }
    if (event.altKey) return /^Digit[0-9]$/.test(event.code);
    if (kNamedKeys.has(key)) {
      return true;
    }
    return [...key].length === 1;
  }

  window.addEventListener('keydown', (event) => {
    if (status.state === 'closed') {
      if (event.key === 'Enter' && !event.repeat) {
        event.preventDefault();
        start();
      }
      return;
    }
    if (status.state !== 'running') return;
    // Enter on a pick that has the focus follows it, as a link is followed.
    const focused = document.activeElement;
    if (event.key === 'Enter' && focused && focused.getAttribute('role') === 'link' &&
        !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      queuePointer(PointerAction.press, linkCell(focused));
      queuePointer(PointerAction.release, linkCell(focused));
      return;
    }
    if (!programTakes(event)) return;
    event.preventDefault();
    queueInput({kind: 1, key: event.key, code: event.code, modifiers: modifiersOf(event)});
  });

  // The cell under a point of the window, counted from 1.
  function cellAt(clientX, clientY) {
    const box = screen.getBoundingClientRect();
    return {column: Math.floor((clientX - box.left) / cellWidth) + 1,
            row: Math.floor((clientY - box.top) / rowHeight) + 1};
  }

  function linkCell(link) {
    return {column: Number(link.dataset.column), row: Number(link.dataset.row)};
  }

  function queuePointer(action, cell) {
    queueInput({kind: 2, action: action, button: 0, column: cell.column, row: cell.row});
  }

  // A click or a tap acts on its cell; a drag that selected text is left to the selection.
  screen.addEventListener('click', (event) => {
    if (event.button !== 0) return;
    const onLink = event.target.closest && event.target.closest('[role="link"]');
    if (!onLink && !window.getSelection().isCollapsed) return;
    const cell = onLink ? linkCell(onLink) : cellAt(event.clientX, event.clientY);
    queuePointer(PointerAction.press, cell);
    queuePointer(PointerAction.release, cell);
  });

  let wheelRest = 0;
  function turnWheel(pixels, cell) {
    wheelRest += pixels;
    while (Math.abs(wheelRest) >= kWheelStep) {
      const down = wheelRest > 0;
      wheelRest -= down ? kWheelStep : -kWheelStep;
      queuePointer(down ? PointerAction.wheelDown : PointerAction.wheelUp, cell);
    }
  }
  screen.addEventListener('wheel', (event) => {
    event.preventDefault();
    const lines = event.deltaMode === 1 ? 33.4 : event.deltaMode === 2 ? kWheelStep * 8 : 1;
    turnWheel(event.deltaY * lines, cellAt(event.clientX, event.clientY));
  }, {passive: false});

  // A swipe scrolls three lines for every three rows it travels, as the wheel does.
  let touchY = null;
  screen.addEventListener('touchstart', (event) => {
    touchY = event.touches.length === 1 ? event.touches[0].clientY : null;
  }, {passive: true});
  screen.addEventListener('touchmove', (event) => {
    if (touchY === null) return;
    event.preventDefault();
    const y = event.touches[0].clientY;
    const travelled = touchY - y;
    if (Math.abs(travelled) >= rowHeight * 3) {
      touchY = y;
      turnWheel(travelled > 0 ? kWheelStep : -kWheelStep,
                cellAt(event.touches[0].clientX, y));
    }
  }, {passive: false});

  window.addEventListener('resize', () => {
    const fitted = fitWindow();
    if (fitted !== rows) {
      rows = fitted;
      queueInput({kind: 3, rows: rows});
    }
    redrawAll = true;
  });

  keysButton.addEventListener('click', () => {
    keysNote.hidden = !keysNote.hidden;
    keysButton.setAttribute('aria-expanded', String(!keysNote.hidden));
  });

  // Frames -----------------------------------------------------------------------------------

  let glyphs = null;  // code page 437 as strings, read from the program
  let shownRows = [];  // per row: the bytes shown, to redraw only rows that changed
  let redrawAll = true;

  // A row as runs of one attribute; the cursor's cell and each pick's digit stand alone, a
  // pick as a link named by its row's text, so that a screen reader lists the menu.
  function drawRow(element, cells, row, cursor, blinking, pickColumns) {
    const parts = [];
    const alone = (column) => (cursor.visible && cursor.row === row + 1 &&
                               cursor.column === column + 1) || pickColumns.has(column);
    let rowText = null;
    let column = 0;
    while (column < kColumns) {
      const attribute = cells[(row * kColumns + column) * 2 + 1];
      let end = column + 1;
      if (!alone(column)) {
        while (end < kColumns && cells[(row * kColumns + end) * 2 + 1] === attribute && !alone(end)) {
          ++end;
        }
      }
      let text = '';
      for (let c = column; c < end; ++c) text += glyphs[cells[(row * kColumns + c) * 2]];
      const span = document.createElement('span');
      const background = blinking ? (attribute >> 4) & 7 : attribute >> 4;
      const isCursor = cursor.visible && cursor.row === row + 1 && cursor.column === column + 1;
      span.className = `f${attribute & 15} b${background}` +
        (blinking && (attribute & 0x80) ? ' blink' : '') + (isCursor ? ' cursor' : '');
      span.textContent = text;
      if (pickColumns.has(column)) {
        if (rowText === null) {
          rowText = '';
          for (let c = 0; c < kColumns; ++c) rowText += glyphs[cells[(row * kColumns + c) * 2]];
          // The row's words, without the box drawn round them.
          rowText = rowText.replace(/^[\s\u2500-\u257f]+|[\s\u2500-\u257f]+$/g, '')
            .replace(/\s+/g, ' ');
        }
        span.setAttribute('role', 'link');
        span.tabIndex = 0;
        span.setAttribute('aria-label', rowText);
        span.dataset.column = column + 1;
        span.dataset.row = row + 1;
      }
      parts.push(span);
      column = end;
    }
    element.replaceChildren(...parts);
  }

  function present(cells, pageRows, cursor, blinking, picks) {
    // The picks by row, where the page still shows a digit (a box drawn over them hides them).
    const picksOnRow = [];
    for (let i = 0; i + 1 < picks.length; i += 2) {
      const column = picks[i] - 1, row = picks[i + 1] - 1;
      if (row < 0 || row >= pageRows || column < 0 || column >= kColumns) continue;
      const character = cells[(row * kColumns + column) * 2];
      if (character < 0x31 || character > 0x39) continue;
      (picksOnRow[row] = picksOnRow[row] || new Set()).add(column);
    }
    while (screen.children.length > pageRows) screen.lastChild.remove();
    while (screen.children.length < pageRows) {
      const row = document.createElement('div');
      row.className = 'row';
      screen.appendChild(row);
    }
    const key = (cursor.visible ? cursor.row * 100 + cursor.column : 0) + (blinking ? 1e6 : 0);
    for (let row = 0; row < pageRows; ++row) {
      const bytes = cells.subarray(row * kColumns * 2, (row + 1) * kColumns * 2);
      const shown = shownRows[row];
      const pickColumns = picksOnRow[row] || new Set();
      const rowKey = (cursor.visible && cursor.row === row + 1 ? key : (blinking ? 1e6 : 0)) +
        '/' + [...pickColumns].join(',');
      if (!redrawAll && shown && shown.key === rowKey && shown.bytes.every((b, i) => b === bytes[i])) {
        continue;
      }
      drawRow(screen.children[row], cells, row, cursor, blinking, pickColumns);
      // The title row names the browser's tab too.
      if (row === 0) document.title = screen.children[0].textContent.trim() || document.title;
      shownRows[row] = {bytes: bytes.slice(), key: rowKey};
    }
    shownRows.length = pageRows;
    redrawAll = false;
    status.frames += 1;
    status.frameMs = performance.now();
    if (status.firstFrameMs === null) status.firstFrameMs = status.frameMs;
  }

  // Print and download -----------------------------------------------------------------------

  function print(pages) {
    const sheets = pages.sheets.map((lines) => {
      const sheet = document.createElement('div');
      sheet.className = 'sheet';
      for (const runs of lines) {
        const line = document.createElement('div');
        line.className = 'line';
        for (const run of runs) {
          const span = document.createElement('span');
          span.className = (run.b ? 'b ' : '') + (run.u ? 'u ' : '') + (run.i ? 'i' : '');
          span.textContent = run.t;
          line.appendChild(span);
        }
        if (runs.length === 0) line.textContent = ' ';
        sheet.appendChild(line);
      }
      return sheet;
    });
    printBox.replaceChildren(...sheets);
    printBox.style.setProperty('--print-line', `calc(100vh / ${pages.pageLength})`);
    status.printed += 1;
    // After the frame that shows the job done, so the dialog opens over the finished page.
    setTimeout(() => window.print(), 0);
  }

  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    status.downloads += 1;
  }

  let audio = null;
  function beep() {
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.frequency.value = 880;
      gain.gain.value = 0.05;
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.12);
    } catch (e) {
      // No sound in this browser: the bell stays silent.
    }
  }

  // The program's life ---------------------------------------------------------------------------

  function closed(code, text) {
    status.state = 'closed';
    status.exitCode = code;
    inputs = [];
    closedText.textContent = text;
    closedText.hidden = text === '';
    closedBox.hidden = false;
    document.getElementById('reopen').focus();
  }

  // The fragment is the command line's parameter: "#7" is "nolvex 7".
  function parameters() {
    const fragment = decodeURIComponent(location.hash.replace(/^#/, ''));
    return fragment === '' ? [] : [fragment];
  }

  const page = {
    present: present,
    rows: () => rows,
    takeInput: () => inputs.shift(),
    waitForInput: (timeoutMs, resume) => {
      if (inputs.length > 0) {
        resume();
        return;
      }
      waiting = {resume: resume, timer: timeoutMs >= 0 ? setTimeout(() => {
        waiting = null;
        resume();
      }, timeoutMs) : null};
    },
    beep: beep,
    print: print,
    download: download,
    closed: closed,
  };

  function start() {
    if (waiting) clearTimeout(waiting.timer);
    waiting = null;  // a program still waiting is dropped with its instance
    closedBox.hidden = true;
    status.state = 'running';
    status.exitCode = null;
    inputs = [];
    redrawAll = true;
    rows = fitWindow();
    compiled.then((module) => NolvexProgram({
      arguments: parameters(),
      nolvexPage: page,
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(module, imports).then((instance) => receive(instance));
        return {};
      },
      onRuntimeInitialized: function () {
        if (!glyphs) {
          glyphs = [];
          for (let byte = 0; byte < 256; ++byte) glyphs.push(String.fromCodePoint(this._nolvex_glyph(byte)));
          status.glyphs = glyphs;
        }
      },
      print: () => {},
      printErr: (text) => console.warn(text),
    }));
  }

  document.getElementById('reopen').addEventListener('click', start);
  window.addEventListener('hashchange', start);
  start();
})();
