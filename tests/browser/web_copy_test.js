// Web copies made by nolvex-embed --target web: the page shows the author's document as the
// native copy does, its bytes as text and never as markup, and gives its source back.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const {Browser} = require('./browser.js');
const {paths, nativeScreen, assertSameScreen, scratchFolder, embed} = require('./harness.js');

// Bytes that would be markup in a page, and a pick to follow.
const kSource = [
  '#title: <script>window.ran = 1</script> & "quotes" \'apostrophes\'',
  '#status: 4E',
  '<b onmouseover="window.ran = 2">not bold</b> &amp; &lt;i&gt; <!-- no comment -->',
  '1{->#second} The next part',
  '',
  '{#second}Second',
  'A <img src=x onerror="window.ran = 3"> on the second part, with ░▒▓ and ☺.',
  '',
].join('\n');

let browser, folder;
test.before(async () => {
  browser = await Browser.launch();
  folder = scratchFolder();
});
test.after(async () => {
  await browser.close();
  fs.rmSync(folder, {recursive: true, force: true});
});

test('a web copy shows its document as the native copy does, its markup as text', async () => {
  const source = path.join(folder, 'marks.nvx');
  fs.writeFileSync(source, kSource);
  const page = path.join(folder, 'marks.html');
  const native = path.join(folder, 'marks');
  embed(['--target', 'web', source, '-o', page]);
  embed([source, '-o', native]);
  assert.ok(fs.statSync(page).size < 300 * 1024, 'the page stays small');

  browser.requests = [];
  await browser.open(page);
  for (const keys of [[], ['1']]) {
    await browser.open(page);
    for (const key of keys) await browser.key(key);
    const shown = await browser.screen();
    assertSameScreen(shown, nativeScreen(shown.length, keys, {program: native}),
                     `the copy after ${keys.join(' ') || 'no key'}`);
  }
  const elements = await browser.evaluate(`({
    ran: window.ran === undefined ? 0 : window.ran,
    foreign: document.querySelectorAll('#screen script, #screen b, #screen img, #screen i').length,
    title: document.querySelector('#screen .row').textContent,
  })`);
  assert.deepStrictEqual(elements.ran, 0);
  assert.strictEqual(elements.foreign, 0);
  assert.match(elements.title, /^<script>window\.ran = 1<\/script> & "quotes" 'apostrophes'/);
  assert.ok(browser.requests.every((url) => url.startsWith('file://') || url === 'about:blank'),
            browser.requests.join(' '));
});

test('--extract gives a web copy\'s source back, and --extract --text its text', async () => {
  const source = path.join(folder, 'again.nvx');
  fs.writeFileSync(source, kSource);
  const page = path.join(folder, 'again.html');
  embed(['--target', 'web', source, '-o', page]);
  assert.strictEqual(embed(['--extract', page]), kSource);
  const native = path.join(folder, 'again');
  embed([source, '-o', native]);
  assert.strictEqual(embed(['--extract', '--text', page]), embed(['--extract', '--text', native]));

  // A copy made from a web copy, from standard input with --raw, and with colours given.
  const raw = path.join(folder, 'raw.html');
  require('child_process').execFileSync(paths.embed,
    ['--program', page, '--raw', '--status', '70', '-', '-o', raw],
    {input: 'Raw text only\r', timeout: 60000});
  assert.strictEqual(embed(['--extract', '--raw', raw]), 'Raw text only\r');
  await browser.open(raw);
  const shown = await browser.screen();
  assert.strictEqual(shown[shown.length - 1].cells[0].bg, 7, 'the status line in colour 70');
  assert.match(shown[1].text, /^Raw text only/);
});

test('a page that is no web viewer is refused with the reason', async () => {
  const broken = path.join(folder, 'broken.html');
  const page = fs.readFileSync(paths.page, 'latin1');
  const at = page.indexOf('<script id="nolvex-wasm"');
  fs.writeFileSync(broken, page.slice(0, at + 100) + '!!' + page.slice(at + 100), 'latin1');
  const result = require('child_process').spawnSync(paths.embed, ['--extract', broken],
                                                    {encoding: 'utf8'});
  assert.strictEqual(result.status, 1, result.stderr);
  assert.match(result.stderr, /WebAssembly block is damaged/);
  const view = require('child_process').spawnSync(
    paths.embed, ['--view', '--program', paths.page, path.join(paths.source, 'document/guide.nvx')],
    {encoding: 'utf8'});
  assert.strictEqual(view.status, 1);
  assert.match(view.stderr, /is a web page/);
});
