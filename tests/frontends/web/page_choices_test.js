// The page keeps what its visitor chose. A stream chosen (as a dropped one is) plays after the
// reload, again on "Play again" and after any later reload, until the page's own show is
// chosen back; the volume and the mute are remembered, and ?volume= still asks for a volume.
// While the show plays the page holds a screen wake lock; a hidden tab pauses the show and
// it goes on when the tab is shown again, unless its visitor had paused it.
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const web = require('../../support/web_page.js');

const settings = web.testSettings();
const sources = path.resolve(__dirname, '../../../docs/make');
const kQuery = '?headless&seed=3&no-sound';
const kPicture = '/usr/share/pixmaps/chromium.png';

function makeStream() {
  const stream = path.join(settings.work, 'made.bin');
  const maker = path.join(path.dirname(settings.native), 'vgashow-make');
  // A picture of its own, so that its frames differ from the built-in show's; Chromium's
  // package brings it.
  const run = spawnSync(maker, ['--song', path.join(sources, 'tune.txt'), '--credits',
    path.join(sources, 'credits.txt'), '--title', kPicture, '-o', stream], { encoding: 'utf8' });
  web.check(run.status === 0, `vgashow-make failed: ${run.stderr}`);
  return stream;
}

async function played(page, action, what, expected) {
  const lines = web.linesUntilDone(page);
  await action();
  web.compareDigests(what, web.pageDigests(await lines), expected);
  console.log(`${what}: frame for frame the stream expected`);
}

async function keepsTheChosenStream(browser, site, streamFile) {
  const made = web.nativeDigests(settings.native, settings.work, 'made',
    ['--seed', '3', '--no-sound', '--data', streamFile]);
  const ours = web.nativeDigests(settings.native, settings.work, 'ours', ['--seed', '3', '--no-sound']);
  web.check(made.join() !== ours.join(), 'the made stream plays as the built-in show: nothing is told apart');
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  await played(page, () => page.goto(site.url + kQuery), 'the page\'s own show', ours);
  await played(page, () => page.setInputFiles('input[type=file]', streamFile),
    'the chosen stream', made);
  await played(page, () => page.click('#again'), 'Play again after the chosen stream', made);
  await played(page, () => page.reload(), 'a reload after the chosen stream', made);
  web.check(await page.evaluate(() => window.vgashow.streamSource === 'chosen'),
    'the kept stream is not said to be the chosen one');
  await played(page, () => page.getByRole('button', { name: 'Play the page\'s own show' }).click(),
    'the page\'s own show chosen back', ours);
  await played(page, () => page.reload(), 'a reload after choosing the page\'s own show', ours);
  await context.close();
}

async function remembersTheSound(browser, site) {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  const ready = () => page.waitForFunction(() => window.vgashow && window.vgashow.waitingForKey,
    null, { timeout: 30000 });
  const sound = () => page.evaluate(() => ({
    volume: window.vgashow.volume, muted: window.vgashow.muted,
    slider: document.getElementById('volume').value,
    button: document.getElementById('mute').getAttribute('aria-label'),
  }));
  await page.goto(site.url + '?seed=7');
  await ready();
  for (let i = 0; i < 3; ++i) await page.keyboard.press('-');
  await page.mouse.move(300, 300);
  await page.getByRole('button', { name: 'Mute', exact: true }).click();
  await page.reload();
  await ready();
  let now = await sound();
  web.check(now.volume === 70 && now.muted && now.slider === '70' && now.button === 'Unmute',
    `after a reload the sound is ${JSON.stringify(now)}, not 70 % and muted`);
  await page.goto(site.url + '?seed=7&volume=50');
  await ready();
  now = await sound();
  web.check(now.volume === 50 && now.muted, `?volume=50 gave ${JSON.stringify(now)}`);
  console.log('volume and mute remembered over a reload; ?volume= asks for its own');
  await context.close();
}

// Headless Chromium hides no tab: the page is told what a browser tells it.
const setHidden = (page, hidden) => page.evaluate((isHidden) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => isHidden });
  Object.defineProperty(document, 'visibilityState', { configurable: true,
    get: () => (isHidden ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

async function wakeLockAndHiddenTab(browser, site) {
  const page = await browser.newPage({ serviceWorkers: 'block' });
  const state = () => page.evaluate(() => ({ frames: window.vgashow.frames,
    paused: window.vgashow.paused, wakeLock: window.vgashow.wakeLock }));
  await page.goto(site.url + '?seed=7');
  await page.waitForFunction(() => window.vgashow && window.vgashow.waitingForKey, null,
    { timeout: 30000 });
  web.check((await state()).wakeLock === 'none', 'a wake lock before the show plays');
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.vgashow.wakeLock === 'held', null, { timeout: 10000 })
    .catch(async () => web.fail(`no wake lock while the show plays: ${JSON.stringify(await state())}`));

  await setHidden(page, true);
  const hiddenAt = await state();
  await page.waitForTimeout(1000);
  let now = await state();
  web.check(now.paused && now.frames - hiddenAt.frames <= 1 && now.wakeLock === 'released',
    `a hidden tab: ${JSON.stringify(hiddenAt)}, a second later ${JSON.stringify(now)}`);
  await setHidden(page, false);
  await page.waitForFunction((frames) => window.vgashow.frames > frames + 10 &&
    window.vgashow.wakeLock === 'held', now.frames, { timeout: 10000 })
    .catch(async () => web.fail(`shown again: ${JSON.stringify(await state())}`));
  web.check(!(await state()).paused, 'shown again, the show is still paused');

  await page.keyboard.press('p');
  await setHidden(page, true);
  await setHidden(page, false);
  now = await state();
  web.check(now.paused, 'a show its visitor paused went on when the tab was shown again');
  console.log('a wake lock while the show plays; a hidden tab pauses it, shown again it goes on');
  await page.close();
}

(async () => {
  const streamFile = makeStream();
  web.check(fs.statSync(streamFile).size > 0, 'vgashow-make wrote an empty stream');
  const site = await web.serveSite(settings.site);
  const browser = await web.openBrowser();
  try {
    await keepsTheChosenStream(browser, site, streamFile);
    await remembersTheSound(browser, site);
    await wakeLockAndHiddenTab(browser, site);
  } finally {
    await browser.close();
    site.close();
  }
})().catch((error) => web.fail(error.stack));
