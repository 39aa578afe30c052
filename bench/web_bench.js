// The web viewer in headless chromium: the page's size, the time from the start of its load to
// its first full screen, and from a key's event to the frame that shows its move, as the page
// itself measures them (performance.now). Beside it, its peer: the same document as plain
// text in a page of its own (nolvex-embed --extract --text into a <pre>), from the start of
// its load to its load event. Medians of the runs.
//   node bench/web_bench.js PAGE EMBED [--runs N]
'use strict';

const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {Browser} = require('../tests/browser/browser.js');

// The document's text in a page with nothing else, its bytes as text.
function plainPage(page, embed) {
  const text = execFileSync(embed, ['--extract', '--text', page], {encoding: 'utf8'});
  const escaped = text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'nolvex-bench-')), 'plain.html');
  fs.writeFileSync(file, `<!DOCTYPE html><meta charset="utf-8"><title>plain</title><pre>${escaped}</pre>`);
  return file;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  const page = process.argv[2];
  const plain = plainPage(page, process.argv[3]);
  const runsAt = process.argv.indexOf('--runs');
  const runs = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 5;
  const browser = await Browser.launch();
  try {
    const loads = [], plainLoads = [], keys = {};
    for (let run = 0; run < runs; ++run) {
      await browser.open(page);
      loads.push(await browser.evaluate('window.nolvex.firstFrameMs'));
      await browser.open(plain, {waitForFrame: false});
      plainLoads.push(await browser.evaluate(
        `performance.getEntriesByType('navigation')[0].loadEventEnd`));
      await browser.open(page);
      for (const key of ['ArrowDown', 'PageDown', 'ArrowUp', 'PageUp', 'End', 'Home']) {
        await browser.key(key);
        (keys[key] = keys[key] || []).push(
          await browser.evaluate('window.nolvex.frameMs - window.nolvex.inputMs'));
      }
    }
    console.log(`web page: ${fs.statSync(page).size} bytes`);
    console.log(`web load to first full screen: ${median(loads).toFixed(1)} ms (median of ${runs}); ` +
                `the text alone in a plain page, load to its load event: ${median(plainLoads).toFixed(1)} ms`);
    for (const [key, times] of Object.entries(keys)) {
      console.log(`web ${key} key to its frame: ${median(times).toFixed(2)} ms`);
    }
  } finally {
    await browser.close();
    fs.rmSync(path.dirname(plain), {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(`web_bench: ${error.message}`);
  process.exit(1);
});
