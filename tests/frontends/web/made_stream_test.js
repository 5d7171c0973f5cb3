// The page plays a show made by vgashow-make: from ?data=ADDRESS on its own site, chosen with
// its file button (as a dropped file is), and as the page folder vgashow-make --page writes,
// served and in its one file from disk, frame for frame as the native program plays the same
// stream with --data. An address on another site is refused in one line.
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { pathToFileURL } = require('url');
const web = require('../../support/web_page.js');

const settings = web.testSettings();
const sources = path.resolve(__dirname, '../../../docs/make');

const madePage = path.join(settings.work, 'page');

function makeStream() {
  const stream = path.join(settings.work, 'made.bin');
  const maker = path.join(path.dirname(settings.native), 'vgashow-make');
  const run = spawnSync(maker, ['--song', path.join(sources, 'tune.txt'), '--credits',
    path.join(sources, 'credits.txt'), '-o', stream, '--page', madePage, '--overwrite'],
  { encoding: 'utf8', env: { ...process.env, VGASHOW_PAGE_DIR: settings.site } });
  web.check(run.status === 0, `vgashow-make failed: ${run.stderr}`);
  return stream;
}

(async () => {
  const streamFile = makeStream();
  const stream = fs.readFileSync(streamFile);
  const native = web.nativeDigests(settings.native, settings.work, 'made',
    ['--seed', '3', '--no-sound', '--data', streamFile]);
  const site = await web.serveSite(settings.site);
  const browser = await web.openBrowser();
  try {
    const fromAddress = await web.runPage(browser, site.url, '?headless&seed=3&no-sound&data=made.bin', {
      prepare: (page) => page.route('**/made.bin',
        (route) => route.fulfill({ status: 200, body: stream })),
    });
    web.check(fromAddress.lines.includes('done'), `?data: the page did not end: ${fromAddress.lines.slice(-3)}`);
    web.compareDigests('?data=made.bin', web.pageDigests(fromAddress.lines), native);
    console.log('?data=made.bin: frame for frame as natively');

    const page = fromAddress.page;
    const chosen = web.linesUntilDone(page);
    await page.setInputFiles('input[type=file]',
      { name: 'made.bin', mimeType: 'application/octet-stream', buffer: stream });
    const lines = await chosen;
    web.compareDigests('chosen stream', web.pageDigests(lines), native);
    console.log('a chosen stream: frame for frame as natively');
    await page.close();

    const made = await web.serveSite(madePage);
    for (const [what, url, page] of [['the made page', made.url, ''],
      ['the made page in one file', pathToFileURL(madePage).href + '/', 'vgashow.html']]) {
      const run = await web.runPage(browser, url, page + '?headless&seed=3&no-sound');
      web.check(run.lines.includes('done'), `${what}: did not end: ${run.lines.slice(-3)}`);
      web.compareDigests(what, web.pageDigests(run.lines), native);
      console.log(`${what}: frame for frame as natively`);
      await run.page.close();
    }
    made.close();

    const other = await browser.newPage({ serviceWorkers: 'block' });
    await other.goto(site.url + '?headless&data=' + encodeURIComponent('http://example.invalid/x.bin'));
    await other.waitForFunction(() => document.getElementById('notice-text').textContent !== '',
      null, { timeout: 30000 });
    const notice = await other.evaluate(() => document.getElementById('notice-text').textContent);
    web.check(notice.includes('not on this site'), `another site's stream: "${notice}"`);
    console.log(`another site's stream: "${notice}"`);
  } finally {
    await browser.close();
    site.close();
  }
})().catch((error) => web.check(false, error.stack || String(error)));
