// The README's screenshot of the page must be the page a real run shows. When the viewer, the
// page or the guide changes, scripts/update-picture.sh takes it again.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const {Browser} = require('./browser.js');
const {paths} = require('./harness.js');
const {decodePng, differingShare} = require('./png.js');

const kPicture = path.join(paths.source, 'docs/web-page.png');
const kWidth = 900, kHeight = 620;

test('the README\'s screenshot is the page\'s first screen', async () => {
  const browser = await Browser.launch();
  try {
    await browser.open(paths.page, {width: kWidth, height: kHeight});
    const shot = Buffer.from(
      (await browser.page('Page.captureScreenshot', {format: 'png'})).data, 'base64');
    if (process.env.NOLVEX_UPDATE_PICTURE === '1') fs.writeFileSync(kPicture, shot);
    // Glyph edges may come out a little apart with another build of the browser or the font;
    // a changed text, colour or layout changes far more than this share of the pixels.
    const share = differingShare(decodePng(shot), decodePng(fs.readFileSync(kPicture)));
    assert.ok(share < 0.01, `${(share * 100).toFixed(2)}% of ${kPicture}'s pixels differ from ` +
              'the page\'s; run scripts/update-picture.sh');
  } finally {
    await browser.close();
  }
});
