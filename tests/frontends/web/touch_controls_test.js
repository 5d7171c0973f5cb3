// The page's controls, as a phone's user meets them (390 x 844, touch) and on a desktop: a tap
// shows real buttons over the picture; "Pause" stops the frames and "Resume" goes on; "Skip"
// ends the show after the effect that runs, as Esc does; at the end "Play again" starts the
// credits page again. The buttons work from the keyboard too; a phone on its side gives the
// picture the whole height. A key typed while the page loads is kept for the credits page, and
// a show that ends in full screen leaves it.
'use strict';

const path = require('path');
const web = require('../../support/web_page.js');

const settings = web.testSettings();
// Four times the pace, so that the first effect takes seconds, not half a minute.
const kFps = 140;
const kPausedMs = 1500;

const state = (page) => page.evaluate(() => ({
  frames: window.vgashow.frames, ended: window.vgashow.ended,
  waiting: window.vgashow.waitingForKey, paused: window.vgashow.paused,
  notice: document.getElementById('notice-text').textContent,
  help: document.getElementById('keys').textContent,
  controlsShown: !document.getElementById('controls').classList.contains('hidden'),
  fullScreen: document.fullscreenElement !== null,
}));

async function onPhone(browser, site, plateFrames) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
    serviceWorkers: 'block',
  });
  const page = await context.newPage();
  await page.goto(`${site.url}?seed=7&fps=${kFps}`);
  await page.waitForFunction(() => window.vgashow && window.vgashow.waitingForKey, null,
    { timeout: 30000 });
  let now = await state(page);
  web.check(!/Esc|F11|click|key/.test(now.help), `the phone's help line speaks of keys: "${now.help}"`);
  web.check(!now.controlsShown, 'the controls show before any tap');

  await page.tap('#screen');
  await page.waitForFunction(() => window.vgashow.frames > 20, null, { timeout: 15000 });
  now = await state(page);
  web.check(now.controlsShown, 'a tap did not show the controls');
  for (const label of ['Pause', 'Mute', 'Skip', 'Full screen']) {
    web.check(await page.getByRole('button', { name: label, exact: true }).isVisible(),
      `no "${label}" button after a tap`);
  }

  await page.getByRole('button', { name: 'Mute', exact: true }).tap();
  web.check(await page.evaluate(() => window.vgashow.muted), '"Mute" did not mute');
  await page.getByRole('button', { name: 'Unmute', exact: true }).tap();
  web.check(await page.evaluate(() => !window.vgashow.muted), '"Unmute" did not unmute');

  await page.getByRole('button', { name: 'Pause', exact: true }).tap();
  const pausedAt = (await state(page)).frames;
  await page.waitForTimeout(kPausedMs);
  now = await state(page);
  web.check(now.paused && now.frames - pausedAt <= 1,
    `paused at frame ${pausedAt}, the show went on to ${now.frames}`);
  web.check(await page.getByRole('button', { name: 'Resume', exact: true }).isVisible(),
    'no "Resume" button while paused');
  await page.getByRole('button', { name: 'Resume', exact: true }).tap();
  await page.waitForFunction((frames) => window.vgashow.frames > frames + 10, now.frames,
    { timeout: 10000 });

  await page.tap('#screen');
  await page.getByRole('button', { name: 'Skip', exact: true }).tap();
  const skippedAt = (await state(page)).frames;
  web.check(skippedAt < plateFrames, `Skip came at frame ${skippedAt}, after the first effect`);
  now = await state(page);
  web.check(/ends after this effect/.test(now.notice), `after Skip the page says "${now.notice}"`);
  await page.waitForFunction(() => window.vgashow.ended, null, { timeout: 60000 });
  now = await state(page);
  web.check(now.frames === plateFrames,
    `Skip at frame ${skippedAt}: the show ended after ${now.frames} frames, not after the ` +
    `first effect's ${plateFrames}`);
  web.check(/over/.test(await page.textContent('#end')), 'the end does not say the show is over');
  await page.screenshot({ path: path.join(settings.work, 'phone-end.png') });

  await page.getByRole('button', { name: 'Play again', exact: true }).tap();
  await page.waitForFunction(() => window.vgashow && window.vgashow.waitingForKey &&
    window.vgashow.frames === 0, null, { timeout: 30000 });
  console.log(`phone: controls on a tap; paused at frame ${pausedAt}; Skip at frame ` +
    `${skippedAt} ended the show after ${plateFrames} frames; Play again: the credits page`);
  await context.close();
}

async function keyWhileLoading(browser, site) {
  const page = await browser.newPage({ serviceWorkers: 'block' });
  // The program arrives a second late: a key typed meanwhile is for the credits page.
  await page.route('**/vgashow.js', async (route) => {
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await route.continue();
  });
  await page.goto(`${site.url}?seed=7&fps=${kFps}`);
  await page.keyboard.press('Space');
  web.check(await page.evaluate(() => window.vgashow.options === null),
    'the program started before the key: nothing was tested');
  await page.waitForFunction(() => window.vgashow.frames > 0, null, { timeout: 20000 });
  console.log('a key typed while the page loaded left the credits page');
  await page.close();
}

// Without a mouse: Tab reaches the buttons and shows them, Enter presses one, P still pauses.
async function byKeyboard(browser, site) {
  const page = await browser.newPage({ serviceWorkers: 'block' });
  await page.goto(`${site.url}?seed=7&fps=${kFps}`);
  await page.waitForFunction(() => window.vgashow && window.vgashow.waitingForKey, null,
    { timeout: 30000 });
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.vgashow.frames > 10, null, { timeout: 15000 });
  await page.keyboard.press('Tab');
  const focused = await page.evaluate(() => document.activeElement.getAttribute('aria-label'));
  web.check(focused === 'Pause', `Tab went to "${focused}", not the Pause button`);
  web.check((await state(page)).controlsShown, 'Tab to a button did not show the controls');
  await page.keyboard.press('Enter');
  web.check((await state(page)).paused, 'Enter on "Pause" did not pause');
  await page.keyboard.press('p');
  web.check(!(await state(page)).paused, 'P did not resume with a button focused');
  for (let i = 0; i < 3; ++i) await page.keyboard.press('-');
  const volume = await page.evaluate(() => window.vgashow.volume);
  web.check(volume === 70, `three times - set the volume to ${volume} %, not 70 %`);
  console.log('by keyboard: Tab shows the controls, Enter presses one, P pauses and resumes');
  await page.close();
}

// A phone on its side: the picture takes the screen's whole height.
async function onItsSide(browser, site) {
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true,
    serviceWorkers: 'block',
  });
  const page = await context.newPage();
  await page.goto(`${site.url}?seed=7`);
  await page.waitForFunction(() => window.vgashow && window.vgashow.waitingForKey, null,
    { timeout: 30000 });
  const box = await page.locator('#screen').boundingBox();
  web.check(Math.round(box.height) === 390, `on its side the picture is ${box.height} of 390 high`);
  console.log(`a phone on its side: the picture ${box.width} x ${box.height}`);
  await context.close();
}

async function endInFullScreen(browser, site) {
  const page = await browser.newPage({ serviceWorkers: 'block' });
  await page.goto(`${site.url}?seed=7&fps=${kFps * 4}&keys=10:esc`);
  await page.waitForFunction(() => window.vgashow && window.vgashow.waitingForKey, null,
    { timeout: 30000 });
  await page.mouse.move(300, 300);
  await page.getByRole('button', { name: 'Full screen', exact: true }).click();
  await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
  await page.click('#screen');
  await page.waitForFunction(() => window.vgashow.ended, null, { timeout: 60000 });
  await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
  web.check(await page.isVisible('#again'), 'no "Play again" after a full-screen show');
  console.log('a show that ended in full screen left it, with "Play again"');
  await page.close();
}

(async () => {
  const plateFrames = web.nativeDigests(settings.native, settings.work, 'plate',
    ['--seed', '7', '--keys', '5:esc', '--no-sound']).length;
  const site = await web.serveSite(settings.site);
  const browser = await web.openBrowser();
  try {
    await onPhone(browser, site, plateFrames);
    await keyWhileLoading(browser, site);
    await byKeyboard(browser, site);
    await onItsSide(browser, site);
    await endInFullScreen(browser, site);
  } finally {
    await browser.close();
    site.close();
  }
})().catch((error) => web.fail(error.stack));
