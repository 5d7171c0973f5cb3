// The page's sound at every rate it offers, against the native program's --wav: the resampler
// that takes Nuked's chip rate to the output rate must give the same samples in both builds.
'use strict';

const path = require('path');
const web = require('../../support/web_page.js');

const settings = web.testSettings();

const kRates = [8000, 22050, 44100, 48000, 96000, 192000];
const kKeys = '400:esc';

(async () => {
  const site = await web.serveSite(settings.site);
  const browser = await web.openBrowser();
  try {
    for (const rate of kRates) {
      const wav = path.join(settings.work, `rate${rate}.wav`);
      web.nativeDigests(settings.native, settings.work, `rate${rate}`,
        ['--seed', '7', '--keys', kKeys, '--rate', String(rate), '--wav', wav]);
      const page = await web.runPage(browser, site.url, `?headless&seed=7&keys=${kKeys}&rate=${rate}`);
      web.check(page.lines.includes('done'), `${rate} Hz: the page did not end: ${page.lines.slice(-3)}`);
      const pcm = web.wavData(wav);
      web.check(pcm.some((byte) => byte !== 0), `${rate} Hz: the native run is silent`);
      const expected = `audio ${pcm.length / 4} ${web.sha256Hex(pcm)}`;
      const heard = page.lines.find((line) => line.startsWith('audio '));
      web.check(heard === expected, `${rate} Hz: the page's sound "${heard}", the native "${expected}"`);
      console.log(`${rate} Hz: ${pcm.length / 4} sound frames as natively`);
      await page.page.close();
    }
  } finally {
    await browser.close();
    site.close();
  }
})().catch((error) => web.fail(error.stack));
