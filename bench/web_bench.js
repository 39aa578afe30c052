// The web viewer in headless chromium: the page's size, the time from the start of its load to
// its first full screen, and from a key's event to the frame that shows its move, as the page
// itself measures them (performance.now). Medians of the runs.
//   node bench/web_bench.js PAGE [--runs N]
'use strict';

const fs = require('fs');
const {Browser} = require('../tests/browser/browser.js');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  const page = process.argv[2];
  const runsAt = process.argv.indexOf('--runs');
  const runs = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 5;
  const browser = await Browser.launch();
  try {
    const loads = [], keys = {};
    for (let run = 0; run < runs; ++run) {
      await browser.open(page);
      loads.push(await browser.evaluate('window.nolvex.firstFrameMs'));
      for (const key of ['ArrowDown', 'PageDown', 'ArrowUp', 'PageUp', 'End', 'Home']) {
        await browser.key(key);
        (keys[key] = keys[key] || []).push(
          await browser.evaluate('window.nolvex.frameMs - window.nolvex.inputMs'));
      }
    }
    console.log(`web page: ${fs.statSync(page).size} bytes`);
    console.log(`web load to first full screen: ${median(loads).toFixed(1)} ms (median of ${runs})`);
    for (const [key, times] of Object.entries(keys)) {
      console.log(`web ${key} key to its frame: ${median(times).toFixed(2)} ms`);
    }
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(`web_bench: ${error.message}`);
  process.exit(1);
});
