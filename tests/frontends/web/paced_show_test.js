// The show in real time in Chromium: the first key (the user gesture browsers ask for) starts
// the sound, which then plays and is not silent, and the show keeps its 35 frames a second
// (within a tenth: a check that it is paced at all; the exact figures are the benchmark's).
'use strict';

const web = require('../../support/web_page.js');

const settings = web.testSettings();
const kMeasureMs = 10000;
const kFramesPerSecond = 35;

(async () => {
  const site = await web.serveSite(settings.site);
  const browser = await web.openBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(site.url + '?seed=7');
    await page.waitForFunction(() => window.vgashow && window.vgashow.waitingForKey, null,
      { timeout: 30000 });
    web.check(await page.evaluate(() => window.vgashow.audioContext === null),
      'the page made an audio context before any gesture');
    await page.keyboard.press('Space');
    await page.waitForFunction(() => {
      const { audioContext, audio } = window.vgashow;
      return audioContext && audioContext.state === 'running' && audio.loudFrames > 0;
    }, null, { timeout: 15000 });
    const paced = await page.evaluate(async (measureMs) => {
      const frames = window.vgashow.frames;
      const started = performance.now();
      await new Promise((resolve) => setTimeout(resolve, measureMs));
      return { frames: window.vgashow.frames - frames, ms: performance.now() - started,
               audio: window.vgashow.audio };
    }, kMeasureMs);
    const perTenSeconds = paced.frames * kMeasureMs / paced.ms;
    const expected = kFramesPerSecond * kMeasureMs / 1000;
    console.log(`${paced.frames} frames in ${paced.ms.toFixed(0)} ms of the page's clock; ` +
      `sound: ${paced.audio.framesPlayed} frames played, ${paced.audio.loudFrames} not silent, ` +
      `${paced.audio.underruns} underruns`);
    web.check(Math.abs(perTenSeconds - expected) <= expected / 10,
      `${perTenSeconds.toFixed(1)} frames in 10 s, not ${expected} within a tenth`);
  } finally {
    await browser.close();
    site.close();
  }
})().catch((error) => web.fail(error.stack));
