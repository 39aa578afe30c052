// Printing from the page: the printer route opens the browser's print dialog over sheets read
// from the print engine's own stream; the file route offers a download of the bytes the file
// route writes. Both compared with what the native viewer sends for the same keys.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const {Browser} = require('./browser.js');
const {paths, nativeScreen, scratchFolder} = require('./harness.js');

let browser, folder;
test.before(async () => {
  browser = await Browser.launch();
  folder = scratchFolder();
  // The dialog itself is the browser's; the test counts that it was asked for.
  await browser.page('Page.addScriptToEvaluateOnNewDocument',
                     {source: 'window.print = () => { window.printDialogs = (window.printDialogs || 0) + 1; };'});
});
test.after(async () => {
  await browser.close();
  fs.rmSync(folder, {recursive: true, force: true});
});

// The native viewer's printer stream for the keys, through NOLVEX_PRINTER to a file.
function nativePrinterStream(keys) {
  const file = path.join(folder, `printer-${Date.now()}`);
  nativeScreen(25, keys, {env: [`NOLVEX_PRINTER=${file}`]});
  return fs.readFileSync(file);
}

// The stream's sheets as text: form feeds part the sheets, CR LF the lines, and the printer's
// commands (Esc and the bytes of its command) print nothing. Glyphs as the page shows them,
// which the screen tests compare with the terminal's.
function sheetsOfStream(bytes, glyphs) {
  let text = '';
  for (let i = 0; i < bytes.length; ++i) {
    const byte = bytes[i];
    if (byte === 27) {
      const command = String.fromCharCode(bytes[i + 1]);
      i += command === 'C' || command === '-' ? 2 : 1;
    } else if (byte === 13) {
      continue;
    } else if (byte === 10 || byte === 12) {
      text += String.fromCharCode(byte);
    } else {
      text += glyphs[byte];
    }
  }
  const sheets = text.split('\f').map((sheet) => sheet.split('\n').slice(0, -1));
  return sheets[sheets.length - 1].length === 0 ? sheets.slice(0, -1) : sheets;
}

test('the printer route prints the engine\'s sheets through the browser\'s print dialog', async () => {
  const keys = ['p', 'p', 'w', 'Enter', 'n', 'y'];  // printer, whole, 66 lines, no pause, Epson
  await browser.open(paths.page);
  for (const key of keys) await browser.key(key);
  await browser.waitFor('window.printDialogs === 1');
  const printed = await browser.evaluate(`[...document.querySelectorAll('#print .sheet')].map(
    (sheet) => [...sheet.children].map((line) => line.textContent.replace(/^ $/, '')))`);
  const expected = sheetsOfStream(nativePrinterStream(keys),
                                  await browser.evaluate('window.nolvex.glyphs'));
  assert.ok(expected.length > 3, 'the guide takes several sheets');
  assert.deepStrictEqual(printed, expected);
  assert.match(printed[1][0], /^\s+2\.$/, 'the second sheet is headed with its number');

  // Emphasis, underline and italic as the stream switched them; a sheet a printed page.
  const styles = await browser.evaluate(`({
    bold: [...document.querySelectorAll('#print .b')].map((s) => s.textContent),
    underline: [...document.querySelectorAll('#print .u')].map((s) => s.textContent),
    italic: [...document.querySelectorAll('#print .i')].map((s) => s.textContent),
  })`);
  assert.ok(styles.bold.includes('1. Reading and keys'), styles.bold.join('|'));
  assert.ok(styles.underline.includes('Moving through the document'), styles.underline.join('|'));
  assert.ok(styles.italic.includes('A self-displaying document'), styles.italic.join('|'));
  await browser.page('Emulation.setEmulatedMedia', {media: 'print'});
  const media = await browser.evaluate(`(() => {
    const sheets = document.querySelectorAll('#print .sheet');
    return {screen: getComputedStyle(document.getElementById('screen')).display,
            first: getComputedStyle(sheets[0]).breakAfter,
            last: getComputedStyle(sheets[sheets.length - 1]).breakAfter,
            bold: getComputedStyle(document.querySelector('#print .b')).fontWeight};
  })()`);
  await browser.page('Emulation.setEmulatedMedia', {media: ''});
  assert.deepStrictEqual(media, {screen: 'none', first: 'page', last: 'auto', bold: '700'});
});

test('the file route offers the file\'s bytes as a download under the name typed', async () => {
  const downloads = path.join(folder, 'downloads');
  fs.mkdirSync(downloads);
  await browser.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  // The name field is short: the native viewer writes into a folder of a short name.
  const short = fs.mkdtempSync('/tmp/nvx-');
  const nativeFile = path.join(short, 'guide.txt');
  const keys = ['p', 'f', 'w', 'y', ...nativeFile, 'Enter'];  // file, whole, style bytes kept
  await browser.open(paths.page);
  for (const key of keys) await browser.key(key);
  await browser.waitFor('window.nolvex.downloads === 1');
  const saved = path.join(downloads, 'guide.txt');
  const end = Date.now() + 15000;
  while (!fs.existsSync(saved) && Date.now() < end) await new Promise((r) => setTimeout(r, 50));
  nativeScreen(25, keys);
  assert.ok(fs.statSync(nativeFile).size > 1000);
  assert.ok(fs.readFileSync(saved).equals(fs.readFileSync(nativeFile)),
            'the download holds the bytes the native viewer wrote');
  fs.rmSync(short, {recursive: true, force: true});
});
