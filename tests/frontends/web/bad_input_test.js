// What the page does with bad input. A media stream that does not load, or comes cut short,
// gives the same show as the native program with that stream (black and silent where the
// media are missing, ending well), and one line on the page says so. A query parameter the
// page does not know is reported on the page, and nothing runs.
'use strict';

const fs = require('fs');
const path = require('path');
const web = require('../../support/web_page.js');

const settings = web.testSettings();
const kCutBytes = 20000;

const noticeOf = (page) => page.evaluate(() => document.getElementById('notice-text').textContent);

async function streamRun(browser, site, name, answer, nativeStream, noticePart) {
  const wav = path.join(settings.work, name + '.wav');
  const native = web.nativeDigests(settings.native, settings.work, name,
    ['--seed', '7', '--opl', 'dosbox', '--data', nativeStream, '--wav', wav]);
  const run = await web.runPage(browser, site.url, '?headless&seed=7&opl=dosbox', {
    prepare: (page) => page.route('**/stream.bin', answer),
  });
  web.check(run.lines.includes('done'), `${name}: the page did not end: ${run.lines.slice(-3)}`);
  web.compareDigests(name, web.pageDigests(run.lines), native);
  const pcm = web.wavData(wav);
  const expected = `audio ${pcm.length / 4} ${web.sha256Hex(pcm)}`;
  web.check(run.lines.includes(expected), `${name}: the page's sound is not the native ${expected}`);
  const notice = await noticeOf(run.page);
  web.check(notice.includes(noticePart), `${name}: the page says "${notice}"`);
  web.check(await run.page.isVisible('#again'), `${name}: no way to play again at the end`);
  console.log(`${name}: as natively; the page says "${notice}"`);
  await run.page.close();
}

(async () => {
  const stream = fs.readFileSync(path.join(settings.site, 'stream.bin'));
  const empty = path.join(settings.work, 'empty.bin');
  const cut = path.join(settings.work, 'cut.bin');
  fs.writeFileSync(empty, Buffer.alloc(0));
  fs.writeFileSync(cut, stream.subarray(0, kCutBytes));
  const site = await web.serveSite(settings.site);
  const browser = await web.openBrowser();
  try {
    await streamRun(browser, site, 'missing stream', (route) => route.fulfill({ status: 404 }),
      empty, 'did not load (HTTP 404)');
    await streamRun(browser, site, 'stream cut short',
      (route) => route.fulfill({ status: 200, body: stream.subarray(0, kCutBytes) }), cut,
      `cut short: ${kCutBytes} of ${stream.length} bytes`);

    const page = await browser.newPage();
    await page.goto(site.url + '?headless&sede=7');
    await page.waitForFunction(() => document.getElementById('notice-text').textContent !== '',
      null, { timeout: 30000 });
    const notice = await noticeOf(page);
    web.check(notice.includes('unknown page parameter "sede"'), `unknown parameter: "${notice}"`);
    await page.waitForTimeout(500);
    web.check(await page.evaluate(() => window.vgashow.frames === 0), 'the show ran all the same');
    const helpGone = await page.waitForFunction(
      () => document.getElementById('keys').textContent === '', null, { timeout: 10000 })
      .then(() => true, () => false);
    web.check(helpGone, `with nothing running, the help line still says ` +
      `"${await page.textContent('#keys')}"`);
    console.log(`unknown parameter: nothing runs; the page says "${notice}"`);
  } finally {
    await browser.close();
    site.close();
  }
})().catch((error) => web.fail(error.stack));
