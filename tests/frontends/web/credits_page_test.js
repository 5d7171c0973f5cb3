// The credits page in Chromium, waiting for its key, against the native headless program's
// picture of the same screen: the page's canvas holds the same 720 x 400 pixels.
'use strict';

const path = require('path');
const web = require('../../support/web_page.js');

const settings = web.testSettings();
// The blink and cursor phases move on every 8/70 s; the still picture is the visible phase.
const kTries = 60;
const kTryEveryMs = 40;

async function canvasRgb(page, work) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  const file = path.join(work, 'canvas.png');
  require('fs').writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
  return web.decodePng(file);
}

function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return a.width * a.height;
  let count = 0;
  for (let i = 0; i < a.rgb.length; i += 3) {
    count += a.rgb[i] !== b.rgb[i] || a.rgb[i + 1] !== b.rgb[i + 1] || a.rgb[i + 2] !== b.rgb[i + 2];
  }
  return count;
}

(async () => {
  const frames = path.join(settings.work, 'frames');
  require('fs').rmSync(frames, { recursive: true, force: true });
  web.runNative(settings.native, ['--headless', '--seed', '7', '--fps', '0', '--no-sound',
    '--keys', '1:esc', '--frames', frames]);
  const native = web.decodePng(path.join(frames, 'text-000001.png'));
  const site = await web.serveSite(settings.site);
  const browser = await web.openBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1024, height: 820 } });
    await page.goto(site.url + '?seed=7');
    await page.waitForFunction(() => window.vgashow && window.vgashow.waitingForKey, null,
      { timeout: 30000 });
    let fewest = Infinity;
    let shown = null;
    for (let i = 0; i < kTries && fewest > 0; ++i) {
      shown = await canvasRgb(page, settings.work);
      fewest = Math.min(fewest, differingPixels(shown, native));
      await page.waitForTimeout(kTryEveryMs);
    }
    await page.screenshot({ path: path.join(settings.work, 'page.png') });
    web.check(fewest === 0, `the canvas (${shown.width} x ${shown.height}) differs from the ` +
      `native text screen (${native.width} x ${native.height}) in ${fewest} pixels at best`);
    console.log(`the credits page: ${native.width} x ${native.height} pixels as natively`);
  } finally {
    await browser.close();
    site.close();
  }
})().catch((error) => web.fail(error.stack));
