// The web viewer in headless chromium, compared cell for cell with the native viewer in a
// pseudo-terminal after the same keys and pointer events.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const path = require('path');
const {Browser} = require('./browser.js');
const {paths, nativeScreen, assertSameScreen, pressNamed} = require('./harness.js');

let browser;
test.before(async () => { browser = await Browser.launch(); });
test.after(async () => { await browser.close(); });

test('the first screen is the native viewer\'s, cell for cell, with no request made', async () => {
  browser.requests = [];
  await browser.open(paths.page);
  const shown = await browser.screen();
  assertSameScreen(shown, nativeScreen(shown.length, []), 'the first screen');
  assert.deepStrictEqual(browser.requests, ['file://' + path.resolve(paths.page)]);
  const policy = await browser.evaluate(
    `document.querySelector('meta[http-equiv="Content-Security-Policy"]').content`);
  assert.match(policy, /default-src 'none'/);
  assert.match(policy, /connect-src 'none'/);
  assert.strictEqual(await browser.evaluate('document.title'), shown[0].text.trim());
});

test('from a static web host too, the page asks for nothing but itself', async () => {
  const http = require('http');
  const fs = require('fs');
  const served = [];
  const server = http.createServer((request, response) => {
    served.push(request.url);
    if (request.url !== '/guide.html') {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
    response.end(fs.readFileSync(paths.page));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    const url = `http://127.0.0.1:${server.address().port}/guide.html`;
    await browser.navigate('about:blank');
    await browser.navigate(url);
    await browser.waitFor('window.nolvex && window.nolvex.frames > 0');
    const shown = await browser.screen();
    assertSameScreen(shown, nativeScreen(shown.length, []), 'the page from a web host');
    await browser.key('PageDown');
    // The browser may ask for an icon of its own accord; the page itself asks for nothing.
    assert.deepStrictEqual(served.filter((asked) => asked !== '/favicon.ico'), ['/guide.html']);
  } finally {
    server.close();
  }
});

test('the same keys move the page as in the terminal', async () => {
  const scripts = [
    ['ArrowDown', 'ArrowDown', 'PageDown', 'ArrowUp'],
    ['End', 'PageUp', 'Home'],
    ['2'],
    ['Alt-3', 'Alt-0'],
    ['Ctrl-PageDown', 'Ctrl-PageUp', 'PageDown'],
    ['F1'],
    ['f', 'p', 'r', 'i', 'n', 't', 'Enter', 'r'],
    ['f', 'x', 'y', 'Backspace', 'z', 'Escape'],
  ];
  for (const keys of scripts) {
    await browser.open(paths.page);
    for (const key of keys) await pressNamed(browser, key);
    const shown = await browser.screen();
    assertSameScreen(shown, nativeScreen(shown.length, keys), keys.join(' '));
  }
});

test('the colour parameter is the page\'s fragment', async () => {
  for (const scheme of ['7', '$A']) {
    await browser.open(paths.page, {fragment: encodeURIComponent(scheme)});
    const shown = await browser.screen();
    assertSameScreen(shown, nativeScreen(shown.length, [], {param: scheme}), `#${scheme}`);
  }
  // A parameter that names no scheme is answered as the terminal answers it, and the page
  // says the document is closed.
  await browser.open(paths.page, {fragment: 'x', waitForFrame: false});
  await browser.waitFor(`window.nolvex.state === 'closed'`);
  const closed = await browser.evaluate(`document.getElementById('closed-text').textContent`);
  assert.match(closed, /Valid colours 0\.\.18/);
});

test('a click follows a pick, the wheel scrolls three lines, a hint acts as its key', async () => {
  const rows = async () => (await browser.screen()).map((row) => row.text);
  await browser.open(paths.page);
  const menu = await rows();
  const pickRow = menu.findIndex((text) => /^\s+│\s+2\s+Finding text/.test(text)) + 1;
  await browser.clickCell(12, pickRow);
  const afterClick = await browser.screen();
  assertSameScreen(afterClick, nativeScreen(afterClick.length, ['2']), 'the click on pick 2');

  await browser.open(paths.page);
  const box = await browser.cellPoint(40, 10);
  const before = await browser.frames();
  await browser.page('Input.dispatchMouseEvent',
                     {type: 'mouseWheel', x: box.x, y: box.y, deltaX: 0, deltaY: 100});
  await browser.waitFor(`window.nolvex.frames > ${before}`);
  const wheeled = await browser.screen();
  assertSameScreen(wheeled, nativeScreen(wheeled.length, ['ArrowDown', 'ArrowDown', 'ArrowDown']),
                   'the wheel turned once');

  // "End" on the status line, then Esc's hint, which closes the document.
  const status = menu.length;
  const endColumn = menu[status - 1].indexOf('End,') + 1;
  await browser.clickCell(endColumn, status);
  const atEnd = await browser.screen();
  assertSameScreen(atEnd, nativeScreen(atEnd.length, ['End']), 'the End hint');
});

test('Esc closes the document; Enter or the button opens it again', async () => {
  await browser.open(paths.page);
  await browser.key('Escape');
  await browser.waitFor(`window.nolvex.state === 'closed'`);
  assert.strictEqual(await browser.evaluate('window.nolvex.exitCode'), 0);
  assert.strictEqual(await browser.evaluate(`document.getElementById('closed').hidden`), false);
  const frames = await browser.frames();
  await browser.press('Enter');
  await browser.waitFor(`window.nolvex.state === 'running' && window.nolvex.frames > ${frames}`);
  const shown = await browser.screen();
  assertSameScreen(shown, nativeScreen(shown.length, []), 'the page opened again');

  await browser.key('Escape');
  await browser.waitFor(`window.nolvex.state === 'closed'`);
  await browser.evaluate(`document.getElementById('reopen').click()`);
  await browser.waitFor(`window.nolvex.state === 'running'`);
});

test('the page follows the window: 80 columns fit its width, the rows fill its height', async () => {
  for (const [width, height] of [[1000, 700], [360, 740], [1600, 400]]) {
    await browser.open(paths.page, {width, height});
    const layout = await browser.evaluate(`(() => {
      const rows = document.querySelectorAll('#screen .row');
      const box = document.getElementById('screen').getBoundingClientRect();
      return {rows: rows.length, width: box.width, height: box.height};
    })()`);
    assert.ok(layout.width <= width, `${width}x${height}: ${layout.width} px wide`);
    assert.ok(layout.rows >= 24, `${width}x${height}: ${layout.rows} rows`);
    // Filled: another row would not fit, unless the page has its least rows.
    const rowHeight = layout.height / layout.rows;
    assert.ok(layout.rows === 24 || layout.height + rowHeight > height,
              `${width}x${height}: ${layout.rows} rows of ${rowHeight} px leave the rest empty`);
    const shown = await browser.screen();
    assertSameScreen(shown, nativeScreen(shown.length, []), `${width}x${height}`);
  }
  // A new size is a new layout, as a terminal's resize is.
  await browser.open(paths.page, {width: 1000, height: 700});
  const before = (await browser.screen()).length;
  const frames = await browser.frames();
  await browser.page('Emulation.setDeviceMetricsOverride',
                     {width: 1000, height: 1000, deviceScaleFactor: 1, mobile: false});
  await browser.waitFor(`document.querySelectorAll('#screen .row').length > ${before} && ` +
                        `window.nolvex.frames > ${frames}`);
  const grown = await browser.screen();
  assertSameScreen(grown, nativeScreen(grown.length, []), 'the window grown');
});

test('a screen reader reads the lines as text in order and the picks as links', async () => {
  await browser.open(paths.page);
  await browser.page('Accessibility.enable');
  const {nodes} = await browser.page('Accessibility.getFullAXTree');
  const links = nodes.filter((node) => node.role && node.role.value === 'link')
    .map((node) => node.name.value);
  assert.deepStrictEqual(links, ['1 Reading and keys', '2 Finding text', '3 Menus and picks',
    '4 Printing and export ─ the NOLVEX_PRINTER setting', '5 The 19 colour schemes',
    '6 The document format', '7 Making your own copy with nolvex-embed']);
  const text = nodes.filter((node) => node.role && node.role.value === 'StaticText')
    .map((node) => node.name.value).join('');
  const order = ['N O L V E X', 'Reading and keys', 'Making your own copy',
    'This program carries one document', 'Esc: quit'].map((part) => text.indexOf(part));
  assert.ok(order.every((at, i) => at >= 0 && (i === 0 || at > order[i - 1])), order.join(' '));

  // A pick followed from the keyboard: the focus on its link, then Enter.
  await browser.evaluate(`document.querySelectorAll('#screen [role="link"]')[2].focus()`);
  await browser.key('Enter');
  const shown = await browser.screen();
  assertSameScreen(shown, nativeScreen(shown.length, ['3']), 'Enter on the third link');
  const afterLinks = await browser.evaluate(`document.querySelectorAll('#screen [role="link"]').length`);
  const nativeMenu = nativeScreen(shown.length, ['3']).slice(1, -1).filter(
    (row) => /^\s*9\b/.test(row.text)).length;
  assert.ok(afterLinks >= nativeMenu, 'the new page\'s picks are links in their turn');
});

test('a swipe scrolls three lines a turn; Ctrl-C ends the program, or copies a selection', async () => {
  await browser.open(paths.page);
  const from = await browser.cellPoint(40, 20);
  const rowHeight = await browser.evaluate(
    `document.querySelector('#screen .row').getBoundingClientRect().height`);
  const before = await browser.frames();
  const touch = (type, y) => browser.page('Input.dispatchTouchEvent',
    {type, touchPoints: type === 'touchEnd' ? [] : [{x: from.x, y}]});
  await touch('touchStart', from.y);
  for (let step = 1; step <= 7; ++step) await touch('touchMove', from.y - step * rowHeight * 0.5);
  await touch('touchEnd', 0);
  await browser.waitFor(`window.nolvex.frames > ${before}`);
  const swiped = await browser.screen();
  assertSameScreen(swiped, nativeScreen(swiped.length, ['ArrowDown', 'ArrowDown', 'ArrowDown']),
                   'a swipe up of three and a half rows');

  // With text selected, Ctrl-C is the browser's copy and the program goes on.
  await browser.evaluate(`getSelection().selectAllChildren(document.querySelector('#screen .row'))`);
  await browser.press('c', {modifiers: 2});
  await browser.key('ArrowDown');
  assert.strictEqual(await browser.evaluate('window.nolvex.state'), 'running');
  await browser.evaluate(`getSelection().removeAllRanges()`);
  await browser.press('c', {modifiers: 2});
  await browser.waitFor(`window.nolvex.state === 'closed'`);
  assert.strictEqual(await browser.evaluate('window.nolvex.exitCode'), 255);
});

test('a message stands for its time, then the page goes on as in the terminal', async () => {
  await browser.open(paths.page);
  for (const key of ['f', 'q', 'x', 'z']) await browser.key(key);
  const before = await browser.frames();
  await browser.press('Enter');
  // The message's frame, shown while the program waits out its time, then the page's.
  await browser.waitFor(`window.nolvex.frames > ${before}`);
  const message = await browser.screen();
  assert.match(message[message.length - 1].text, /not found/i);
  await browser.waitFor(`window.nolvex.frames > ${before + 1}`);
  const shown = await browser.screen();
  assertSameScreen(shown, nativeScreen(shown.length, ['f', 'q', 'x', 'z', 'Enter']),
                   'after the message');
});
