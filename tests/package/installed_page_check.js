// The page the installed vgashow-make wrote, served and in its one file from disk, plays frame
// for frame as the installed program plays the same stream. scripts/check-package runs it:
//   node installed_page_check.js --site PAGE_DIR --native /usr/bin/vgashow --stream MADE.bin --work DIR
'use strict';

const path = require('path');
const { pathToFileURL } = require('url');
const web = require('../support/web_page.js');

const settings = web.testSettings();

(async () => {
  const native = web.nativeDigests(settings.native, settings.work, 'installed',
    ['--seed', '3', '--no-sound', '--data', settings.stream]);
  const served = await web.serveSite(settings.site);
  const browser = await web.openBrowser();
  try {
    for (const [what, url, page] of [['the installed page', served.url, ''],
      ['the installed page in one file', pathToFileURL(path.resolve(settings.site)).href + '/',
        'vgashow.html']]) {
      const run = await web.runPage(browser, url, page + '?headless&seed=3&no-sound');
      web.check(run.lines.includes('done'), `${what}: did not end: ${run.lines.slice(-3)}`);
      web.compareDigests(what, web.pageDigests(run.lines), native);
      console.log(`check-package: ${what} plays frame for frame as the installed program`);
      await run.page.close();
    }
  } finally {
    await browser.close();
    served.close();
  }
})().catch((error) => web.fail(String(error && error.stack || error)));
