// The page in one file (vgashow.html), opened from disk as a mail attachment would be: it plays
// headless, the whole show, with every frame and sound sample of the native program, in
// Chromium or (--browser firefox) in Firefox. The folder's index.html
// opened from disk cannot load its files, and says so in one line that points to the one file.
'use strict';

const path = require('path');
const { pathToFileURL } = require('url');
const web = require('../../support/web_page.js');

const settings = web.testSettings();
const kArgs = ['--seed', '7'];
const kQuery = '?headless&seed=7';

(async () => {
  const folder = pathToFileURL(path.resolve(settings.site)).href + '/';
  const browser = await web.openBrowserFor(settings);
  try {
    const wav = path.join(settings.work, 'one_file.wav');
    const native = web.nativeDigests(settings.native, settings.work, 'one_file',
      [...kArgs, '--wav', wav]);
    const run = await web.runPage(browser, folder, 'vgashow.html' + kQuery);
    web.check(run.lines.includes('done'), `the one file did not end: ${run.lines.slice(-3)}`);
    web.compareDigests('the one file', web.pageDigests(run.lines), native);
    const pcm = web.wavData(wav);
    const expected = `audio ${pcm.length / 4} ${web.sha256Hex(pcm)}`;
    const heard = run.lines.find((line) => line.startsWith('audio '));
    web.check(heard === expected, `the one file's sound "${heard}", the native "${expected}"`);
    console.log(`${settings.browser || 'chromium'}, the one file from disk: ${native.length} ` +
      'frames and the sound as natively');
    await run.page.close();

    const page = await browser.newPage();
    await page.goto(folder + 'index.html');
    const { notice, link } = await web.waitFor(page, () => {
      const said = document.getElementById('notice-text').textContent;
      const offered = document.querySelector('#notice a');
      return { done: said !== '', notice: said, link: offered && offered.getAttribute('href') };
    }, 'index.html from disk says nothing');
    web.check(notice.includes('vgashow.html'), `index.html from disk says "${notice}"`);
    web.check(link === 'vgashow.html', `index.html from disk links to "${link}"`);
    console.log(`index.html from disk says "${notice}"`);
  } finally {
    await browser.close();
  }
})().catch((error) => web.fail(error.stack));
