// The page played as a visitor plays it, in real time and started with a click: in one file
// (vgashow.html) opened from disk, the served folder, and the one file of a show made with
// vgashow-make --page from a picture and a song of its own, opened from disk. Its sound starts (the worklet loads
// at a page from disk too), is played and is not silent, and the pictures are drawn within
// 20 ms of their sound reaching the output. Run in Chromium, or with --browser firefox in
// Debian's firefox-esr, driven through WebDriver BiDi; Firefox plays into a PulseAudio sink of
// its own where the machine has no sound card.
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { pathToFileURL } = require('url');
const web = require('../../support/web_page.js');

const settings = web.testSettings();
const sources = path.resolve(__dirname, '../../../docs/make');
// A picture that every machine with the browsers has: Chromium's package brings it.
const kPicture = '/usr/share/pixmaps/chromium.png';

function makePage() {
  const page = path.join(settings.work, 'made');
  const maker = path.join(path.dirname(settings.native), 'vgashow-make');
  const run = spawnSync(maker, ['--title', kPicture, '--song', path.join(sources, 'tune.txt'),
    '--credits', path.join(sources, 'credits.txt'), '--page', page],
  { encoding: 'utf8', env: { ...process.env, VGASHOW_PAGE_DIR: settings.site } });
  web.check(run.status === 0, `vgashow-make --page failed: ${run.stderr}`);
  return path.join(page, 'vgashow.html');
}
const kMeasureMs = 5000;
const kSettleMs = 1000;
const kSyncMs = 20;
// The tenth of the pictures either side may meet a busy moment of a shared machine; the rest
// keep the goal.
const kOutlierShare = 0.1;

function quantile(list, q) {
  const sorted = [...list].sort((a, b) => a - b);
  return sorted[Math.floor(q * (sorted.length - 1))];
}

async function playsWithSound(browserName, what, address) {
  // A browser of its own for each: a second page in one Firefox hung the driver's calls here.
  // Firefox's driver now and then leaves a call unanswered for good; that, and only that, is
  // tried once more in a new browser, so that the page's own faults still fail.
  for (let attempt = 1; ; ++attempt) {
    const browser = await web.openBrowserFor(settings);
    try {
      await measure(browser, what, address);
      return;
    } catch (error) {
      if (attempt > 1 || !/ProtocolError: .* timed out/.test(String(error))) throw error;
      console.log(`${what}: the browser's driver did not answer (${error.message}); once more`);
    } finally {
      await browser.close().catch(() => {});
    }
  }
}

async function measure(browser, what, address) {
  const page = await browser.newPage();
  await page.goto(address);
  await web.waitFor(page, () => ({ done: !!(window.vgashow && window.vgashow.waitingForKey) }),
    `${what}: the credits page did not wait for a key`, 30000);
  await page.click('#screen');
  const started = await web.waitFor(page, () => {
    const { audioContext, audio, frames } = window.vgashow;
    return { done: !!audioContext && audioContext.state === 'running' && audio.loudFrames > 0,
             state: audioContext && audioContext.state, audio, frames,
             notice: document.getElementById('notice-text').textContent };
  }, `${what}: the sound did not start after a click`, 20000);
  web.check(started.frames > 0, `${what}: the click did not start the show`);
  await new Promise((resolve) => setTimeout(resolve, kSettleMs));
  const run = await page.evaluate(async (ms) => {
    const { sync } = window.vgashow;
    sync.offsets.length = 0;
    const before = { ...window.vgashow.audio };
    const frames = window.vgashow.frames;
    await new Promise((resolve) => setTimeout(resolve, ms));
    const after = window.vgashow.audio;
    return { offsets: [...sync.offsets], frames: window.vgashow.frames - frames,
             played: after.framesPlayed - before.framesPlayed,
             loud: after.loudFrames - before.loudFrames, rate: window.vgashow.audioContext.sampleRate,
             notice: document.getElementById('notice-text').textContent };
  }, kMeasureMs);
  const low = quantile(run.offsets, kOutlierShare);
  const median = quantile(run.offsets, 0.5);
  const high = quantile(run.offsets, 1 - kOutlierShare);
  console.log(`${what}: ${run.frames} frames and ${run.played} sound frames played ` +
    `(${run.loud} not silent) in ${kMeasureMs} ms; pictures after their sound: median ` +
    `${median.toFixed(1)} ms, 10th-90th percentile ${low.toFixed(1)} to ${high.toFixed(1)} ms ` +
    `of ${run.offsets.length}`);
  web.check(run.notice === '', `${what}: the page says "${run.notice}"`);
  web.check(run.played >= run.rate * kMeasureMs / 1000 * 0.9,
    `${what}: ${run.played} sound frames played in ${kMeasureMs} ms at ${run.rate} Hz`);
  web.check(run.loud >= run.played / 2, `${what}: ${run.loud} of ${run.played} sound frames ` +
    'were not silent');
  web.check(run.offsets.length >= run.frames / 2,
    `${what}: only ${run.offsets.length} of ${run.frames} pictures waited for their sound`);
  web.check(low >= -kSyncMs && high <= kSyncMs, `${what}: pictures came ${low.toFixed(1)} to ` +
    `${high.toFixed(1)} ms after their sound, not within ${kSyncMs} ms`);
}

(async () => {
  const browserName = settings.browser || 'chromium';
  const oneFile = path.resolve(settings.site, 'vgashow.html');
  web.check(fs.existsSync(oneFile), `${oneFile} is missing; run make web`);
  const site = await web.serveSite(settings.site);
  try {
    await playsWithSound(browserName, `${browserName}, vgashow.html from disk`,
      pathToFileURL(oneFile).href + '?seed=7');
    await playsWithSound(browserName, `${browserName}, the folder served`, site.url + '?seed=7');
    await playsWithSound(browserName, `${browserName}, a made show's vgashow.html from disk`,
      pathToFileURL(makePage()).href + '?seed=7');
  } finally {
    site.close();
  }
})().catch((error) => web.fail(error.stack));
