// What reaches the show and what does not. Enter and Space on each of the page's buttons do
// what a click does, and on the credits page they do not start the show instead; clicks and a
// double click on the picture show the controls but reach the show as no key, beyond the one
// that leaves the credits page (Skip then ends the show after the first effect). About says
// what the page carries.
'use strict';

const fs = require('fs');
const path = require('path');
const web = require('../../support/web_page.js');

const settings = web.testSettings();
// Four times the pace, so that the first effect takes seconds, not half a minute.
const kFps = 140;

const waitForCredits = (page) => page.waitForFunction(
  () => window.vgashow && window.vgashow.waitingForKey && window.vgashow.frames === 0, null,
  { timeout: 30000 });

// Each button, where a visitor meets it, and what its click does.
const kButtons = [
  { label: 'About vgashow', pressed: (page) => page.evaluate(() => document.getElementById('about').open) },
  { label: 'About', pressed: (page) => page.evaluate(() => document.getElementById('about').open) },
  { label: 'Play a stream of your own', chooser: true },
  { label: 'Mute', pressed: (page) => page.evaluate(() => window.vgashow.muted) },
  { label: 'Play again', atTheEnd: true },
];

async function pressWithKey(browser, site, button, key) {
  const page = await browser.newPage({ serviceWorkers: 'block' });
  const what = `${key} on "${button.label}"`;
  // Listened for from the start: the driver takes a while to catch file choosers.
  let chooserOpened = false;
  page.on('filechooser', () => { chooserOpened = true; });
  await page.goto(`${site.url}?seed=7&fps=${kFps * 4}&keys=5:esc`);
  await waitForCredits(page);
  if (button.atTheEnd) {
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.vgashow.ended, null, { timeout: 60000 });
    const focused = await page.evaluate(() => document.activeElement.id);
    web.check(focused === 'again', `at the end the focus is on "${focused}", not Play again`);
    await page.evaluate(() => { window.beforeReload = true; });
    await page.keyboard.press(key);
    await waitForCredits(page);
    web.check(await page.evaluate(() => window.beforeReload === undefined),
      `${what}: the page did not play again`);
  } else {
    await page.getByRole('button', { name: button.label, exact: true }).focus();
    await page.keyboard.press(key);
    await page.waitForTimeout(300);
    const pressed = button.chooser ? chooserOpened : await button.pressed(page);
    web.check(pressed, `${what} did not do what a click does`);
    web.check(await page.evaluate(() => window.vgashow.frames === 0),
      `${what} started the show`);
  }
  await page.close();
}

async function clicksDuringAnEffect(browser, site, plateFrames) {
  const page = await browser.newPage({ serviceWorkers: 'block' });
  await page.goto(`${site.url}?seed=7&fps=${kFps}`);
  await waitForCredits(page);
  // A double click starts the show (and goes to full screen): one key, not two.
  await page.dblclick('#screen');
  await page.waitForFunction(() => window.vgashow.frames > 5, null, { timeout: 15000 });
  for (let i = 0; i < 3; ++i) await page.click('#screen');
  await page.dblclick('#screen');
  const skippedAt = await page.evaluate(() => window.vgashow.frames);
  web.check(skippedAt < plateFrames, `the clicks took until frame ${skippedAt}: nothing tested`);
  await page.getByRole('button', { name: 'Skip', exact: true }).click();
  await page.waitForFunction(() => window.vgashow.ended, null, { timeout: 60000 });
  const frames = await page.evaluate(() => window.vgashow.frames);
  web.check(frames === plateFrames, `after double clicks, clicks and Skip at frame ${skippedAt} ` +
    `the show ended after ${frames} frames, not after the first effect's ${plateFrames}`);
  console.log(`a double click on the credits page, clicks and a double click during the ` +
    `first effect reached the show as one key; ` +
    `Skip ended it after ${frames} frames`);
  await page.close();
}

async function aboutSaysWhatThePageCarries(browser, site) {
  const page = await browser.newPage({ serviceWorkers: 'block' });
  await page.goto(`${site.url}?seed=7`);
  await waitForCredits(page);
  await page.getByRole('button', { name: 'About vgashow', exact: true }).click();
  const about = (await page.textContent('#about')).replace(/\s+/g, ' ');
  for (const carried of ['AdPlug', 'Nuked OPL3', 'DOSBox', 'MAME', 'LGPL 2.1', 'Terminus',
    'SIL Open Font License', 'musl', 'LLVM']) {
    web.check(about.includes(carried), `About does not name ${carried}: "${about}"`);
  }
  // The page resamples nothing: the program makes its sound at the output's rate.
  const program = fs.readFileSync(path.join(settings.site, 'vgashow.wasm'));
  web.check(!program.includes('soxr'), 'the page carries libsoxr, which About does not name');
  web.check(!/soxr/i.test(about), 'About names libsoxr, which the page does not carry');
  console.log('About names what the page carries, and nothing else');
  await page.close();
}

(async () => {
  const plateFrames = web.nativeDigests(settings.native, settings.work, 'plate',
    ['--seed', '7', '--keys', '5:esc', '--no-sound']).length;
  const site = await web.serveSite(settings.site);
  const browser = await web.openBrowser();
  try {
    for (const button of kButtons) {
      for (const key of ['Enter', 'Space']) await pressWithKey(browser, site, button, key);
      console.log(`Enter and Space on "${button.label}" do what a click does`);
    }
    await clicksDuringAnEffect(browser, site, plateFrames);
    await aboutSaysWhatThePageCarries(browser, site);
  } finally {
    await browser.close();
    site.close();
  }
})().catch((error) => web.fail(error.stack));
