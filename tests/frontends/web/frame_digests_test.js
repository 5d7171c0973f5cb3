// The whole show headless in Chromium, frame by frame and sound sample by sample, against the
// native program: the same seed and keys give the same digests, with each of the three cores.
'use strict';

const path = require('path');
const web = require('../../support/web_page.js');

const settings = web.testSettings();

const kRuns = [
  { name: 'whole show', query: 'seed=7', args: ['--seed', '7'], frames: 2977 },
  { name: 'esc after frame 100, DOSBox core', query: 'seed=7&keys=100:esc&opl=dosbox',
    args: ['--seed', '7', '--keys', '100:esc', '--opl', 'dosbox'] },
  { name: 'esc after frame 1300, MAME core', query: 'seed=7&keys=1300:esc&opl=mame',
    args: ['--seed', '7', '--keys', '1300:esc', '--opl', 'mame'] },
];

(async () => {
  const site = await web.serveSite(settings.site);
  const browser = await web.openBrowser();
  try {
    for (const [i, run] of kRuns.entries()) {
      const wav = path.join(settings.work, `run${i}.wav`);
      const native = web.nativeDigests(settings.native, settings.work, `run${i}`,
        [...run.args, '--wav', wav]);
      const page = await web.runPage(browser, site.url, '?headless&' + run.query);
      web.check(page.lines.includes('done'), `${run.name}: the page did not end: ${page.lines.slice(-3)}`);
      const frames = web.pageDigests(page.lines);
      web.compareDigests(run.name, frames, native);
      if (run.frames) web.check(frames.length === run.frames, `${run.name}: ${frames.length} frames`);
      const pcm = web.wavData(wav);
      const expected = `audio ${pcm.length / 4} ${web.sha256Hex(pcm)}`;
      const heard = page.lines.find((line) => line.startsWith('audio '));
      web.check(heard === expected, `${run.name}: the page's sound "${heard}", the native "${expected}"`);
      console.log(`${run.name}: ${frames.length} frames and ${pcm.length / 4} sound frames as natively`);
      await page.page.close();
    }
  } finally {
    await browser.close();
    site.close();
  }
})().catch((error) => web.fail(error.stack));
