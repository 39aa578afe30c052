// What the browser tests share: the paths CTest hands them, the native viewer's screen for
// comparison, and the assertion that two screens are the same cell for cell.
'use strict';

const assert = require('node:assert');
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const paths = {
  page: process.env.NOLVEX_WEB_PAGE,
  viewer: process.env.NOLVEX_BINARY,
  embed: process.env.NOLVEX_EMBED,
  nativeScreen: process.env.NOLVEX_NATIVE_SCREEN,
  source: process.env.NOLVEX_SOURCE_DIR,
};

// The native viewer's screen after the keys, in a terminal of the given rows.
function nativeScreen(rows, keys, {program = paths.viewer, param = undefined, env = []} = {}) {
  const args = [program, String(rows)];
  if (param !== undefined) args.push('--param=' + param);
  for (const setting of env) args.push('--env=' + setting);
  return JSON.parse(execFileSync(paths.nativeScreen, [...args, ...keys],
                                 {encoding: 'utf8', timeout: 60000}));
}

// Asserts the page shows what the terminal shows: every glyph and background, and the
// foreground of every glyph that is not blank (a terminal leaves a blank's as it was).
function assertSameScreen(shown, native, what) {
  assert.strictEqual(shown.length, native.length, `${what}: the number of rows`);
  for (let row = 0; row < native.length; ++row) {
    assert.strictEqual(shown[row].text, native[row].text, `${what}: the text of row ${row + 1}`);
    const fg = shown[row].cells.map((cell) => cell.glyph === ' ' ? null : cell.fg);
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

function scratchFolder() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'nolvex-browser-'));
}

function embed(args) {
  return execFileSync(paths.embed, args, {encoding: 'utf8', timeout: 60000});
}

module.exports = {paths, nativeScreen, assertSameScreen, pressNamed, scratchFolder, embed};
