// What the page does with bad input. A media stream that does not load, or comes cut short,
// gives the same show as the native program with that stream (black and silent where the
// media are missing, ending well), and one line on the page says so. A file that is not a
// stream, chosen or at ?data=, is named with what it is, neither played nor kept. A query
// parameter the page does not know, or one given twice, is reported on the page, and nothing
// runs. Each line offers a link that plays the show without what was wrong.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const web = require('../../support/web_page.js');

const settings = web.testSettings();
const kCutBytes = 20000;

const noticeOf = (page) => page.evaluate(() => document.getElementById('notice-text').textContent);
const linkOf = (page) => page.evaluate(() => {
  const link = document.querySelector('#notice a');
  return link && !link.hidden ? { label: link.textContent, href: link.getAttribute('href') } : null;
});
const waitForNotice = (page) => page.waitForFunction(
  () => document.getElementById('notice-text').textContent !== '', null, { timeout: 30000 });

// Bytes that begin as no stream does, the same on every run.
function noise(bytes) {
  const blocks = [];
  for (let i = 0; i * 32 < bytes; ++i) blocks.push(crypto.createHash('sha256').update(String(i)).digest());
  return Buffer.concat(blocks).subarray(0, bytes);
}

const kNotStreams = [
  { name: 'photo.png', bytes: fs.readFileSync('/usr/share/pixmaps/chromium.png'),
    line: 'photo.png is a PNG picture, not a vgashow stream.' },
  { name: 'noise.bin', bytes: noise(50000),
    line: 'noise.bin is not a vgashow stream: it does not begin as one' },
  { name: 'empty.bin', bytes: Buffer.alloc(0), line: 'empty.bin is empty, not a vgashow stream.' },
];

async function notAStream(browser, site, file) {
  const chosen = await browser.newPage({ serviceWorkers: 'block' });
  await chosen.goto(site.url + '?seed=7');
  await chosen.waitForFunction(() => window.vgashow && window.vgashow.waitingForKey, null,
    { timeout: 30000 });
  await chosen.setInputFiles('input[type=file]',
    { name: file.name, mimeType: 'application/octet-stream', buffer: file.bytes });
  await waitForNotice(chosen);
  let notice = await noticeOf(chosen);
  web.check(notice.startsWith(file.line), `${file.name} chosen: the page says "${notice}"`);
  web.check(await linkOf(chosen) !== null, `${file.name} chosen: the line offers no way on`);
  await chosen.reload();
  await chosen.waitForFunction(() => window.vgashow && window.vgashow.waitingForKey, null,
    { timeout: 30000 });
  const source = await chosen.evaluate(() => window.vgashow.streamSource);
  web.check(source === 'built-in', `${file.name} chosen: after a reload the page plays ${source}`);
  await chosen.close();

  const page = await browser.newPage({ serviceWorkers: 'block' });
  await page.route('**/' + file.name, (route) => route.fulfill({ status: 200, body: file.bytes }));
  await page.goto(`${site.url}?seed=7&data=${file.name}`);
  await waitForNotice(page);
  notice = await noticeOf(page);
  web.check(notice.startsWith(file.line), `?data=${file.name}: the page says "${notice}"`);
  const link = await linkOf(page);
  web.check(link && link.href === '/?seed=7', `?data=${file.name}: the line offers ${JSON.stringify(link)}`);
  await page.waitForTimeout(300);
  web.check(await page.evaluate(() => window.vgashow.options === null),
    `?data=${file.name}: the program ran all the same`);
  console.log(`${file.name}, chosen or at ?data=: "${notice}", not kept, not played`);
  await page.close();
}

// A bad address: the line names what is wrong, and its link plays the show without it.
const kBadAddresses = [
  { query: '?headless&data=nonexistent',
    line: 'The media (nonexistent) did not load (HTTP 404)', href: '/?headless' },
  { query: '?headless&sede=7', line: 'unknown page parameter "sede"; the page takes ',
    also: ' data', href: '/?headless' },
  { query: '?seed=1&headless&seed=2', line: 'the parameter "seed" is given twice',
    href: '/?seed=1&headless' },
];

async function badAddress(browser, site, bad) {
  const page = await browser.newPage({ serviceWorkers: 'block' });
  await page.goto(site.url + bad.query);
  await waitForNotice(page);
  const notice = await noticeOf(page);
  web.check(notice.includes(bad.line) && notice.includes(bad.also || ''),
    `${bad.query}: the page says "${notice}"`);
  const link = await linkOf(page);
  web.check(link && link.href === bad.href, `${bad.query}: the line offers ${JSON.stringify(link)}`);
  const lines = web.linesUntilDone(page);
  await page.click('#notice a');
  web.check((await lines).includes('done'), `${bad.query}: "${link.label}" did not play the show`);
  console.log(`${bad.query}: "${notice}"; "${link.label}" plays ${link.href}`);
  await page.close();
}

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
  web.check(await linkOf(run.page) !== null, `${name}: the line offers no way on`);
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

    for (const file of kNotStreams) await notAStream(browser, site, file);
    for (const bad of kBadAddresses) await badAddress(browser, site, bad);

    const noProgram = await browser.newPage({ serviceWorkers: 'block' });
    await noProgram.route('**/vgashow.js', (route) => route.fulfill({ status: 404 }));
    await noProgram.goto(site.url + '?seed=7');
    await waitForNotice(noProgram);
    const said = await noticeOf(noProgram);
    const reload = await linkOf(noProgram);
    web.check(said.startsWith('The program (vgashow.js) did not load') && reload !== null,
      `no program: the page says "${said}", offering ${JSON.stringify(reload)}`);
    console.log(`no program: "${said}" "${reload.label}"`);
    await noProgram.close();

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
