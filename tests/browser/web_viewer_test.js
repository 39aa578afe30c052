// The web viewer in headless chromium, compared cell for cell with the native viewer in a
// pseudo-terminal after the same keys. Paths come from the environment that CTest sets:
// NOLVEX_WEB_PAGE (nolvex.html), NOLVEX_BINARY (nolvex), NOLVEX_NATIVE_SCREEN.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const {execFileSync} = require('child_process');
const {Browser} = require('./browser.js');

const page = process.env.NOLVEX_WEB_PAGE;

// The native viewer's screen after the keys, in a terminal of the given rows.
function nativeScreen(rows, keys) {
  return JSON.parse(execFileSync(process.env.NOLVEX_NATIVE_SCREEN,
                                 [process.env.NOLVEX_BINARY, String(rows), ...keys],
                                 {encoding: 'utf8', timeout: 60000}));
}

// Asserts the page shows what the terminal shows: every glyph and background, and the
// foreground of every glyph that is not blank (a terminal leaves a blank's as it was).
function assertSameScreen(shown, native, what) {
  assert.strictEqual(shown.length, native.length, `${what}: the number of rows`);
  for (let row = 0; row < native.length; ++row) {
    assert.strictEqual(shown[row].text, native[row].text, `${what}: the text of row ${row + 1}`);
    const visible = (cell, column) => cell.glyph === ' ' ? null : column;
    const fg = shown[row].cells.map((cell, c) => visible(cell, c) === null ? null : cell.fg);
    const nativeFg = native[row].fg.map((colour, c) => fg[c] === null ? null : colour);
    const bg = shown[row].cells.map((cell) => cell.bg);
    assert.deepStrictEqual(fg, nativeFg, `${what}: the foregrounds of row ${row + 1}`);
    assert.deepStrictEqual(bg, native[row].bg, `${what}: the backgrounds of row ${row + 1}`);
  }
}

// Key names as the browser's events give them, for the native_screen names.
function pressNamed(browser, name) {
  const alt = /^Alt-(\d)$/.exec(name);
  if (alt) return browser.key(alt[1], {code: 'Digit' + alt[1], modifiers: 1});
  const ctrl = /^Ctrl-(\w+)$/.exec(name);
  if (ctrl) return browser.key(ctrl[1], {modifiers: 2});
  return browser.key(name);
}

let browser;
test.before(async () => { browser = await Browser.launch(); });
test.after(async () => { await browser.close(); });

test('the first screen is the native viewer\'s, cell for cell, with no request made', async () => {
  browser.requests = [];
  await browser.open(page);
  const shown = await browser.screen();
  assertSameScreen(shown, nativeScreen(shown.length, []), 'the first screen');
  assert.deepStrictEqual(browser.requests, ['file://' + require('path').resolve(page)]);
  const policy = await browser.evaluate(
    `document.querySelector('meta[http-equiv="Content-Security-Policy"]').content`);
  assert.match(policy, /default-src 'none'/);
  assert.match(policy, /connect-src 'none'/);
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
  ];
  for (const keys of scripts) {
    await browser.open(page);
    for (const key of keys) await pressNamed(browser, key);
    const shown = await browser.screen();
    assertSameScreen(shown, nativeScreen(shown.length, keys), keys.join(' '));
  }
});
