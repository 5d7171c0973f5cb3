// The maker's page (make.html) in Chromium as a user works it: four pictures and a MIDI file
// chosen with its file inputs, settings changed, each picture's preview drawn, and the stream
// it downloads byte for byte what vgashow-make -o writes for the same files and settings, the
// page it downloads byte for byte the vgashow.html of vgashow-make --page; then a table of bad
// inputs, each refused in one line beside its input.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { spawnSync } = require('child_process');
const web = require('../../support/web_page.js');

const settings = web.testSettings();

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xEDB88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// An 8-bit PNG (colour type 2, RGB, or 6, RGBA) of `pixel(x, y)`'s channels.
function png(width, height, channels, pixel) {
  const rows = Buffer.alloc((width * channels + 1) * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const value = pixel(x, y);
      for (let c = 0; c < channels; ++c) rows[y * (width * channels + 1) + 1 + x * channels + c] = value[c];
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = channels === 4 ? 6 : 2;
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
    chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

// Shapes of every kind the fitting meets: wider than 4:3, taller, smaller than the screen, and
// detailed enough (noise) that the packing must give something up.
const noise = (x, y) => ((x * 7919 + y * 104729) ^ (x * y)) & 255;
const pictures = {
  title: png(640, 360, 3, (x, y) => [x & 255, y & 255, (x + y) & 255]),
  wave1: png(300, 500, 3, (x, y) => [noise(x, y), (x * 3) & 255, 255 - (y & 255)]),
  // With alpha, which is laid over black.
  wave2: png(160, 100, 4, (x, y) => [(x * y) & 255, 40, x < 80 ? 200 : 30, (x * 5 + y) & 255]),
  ribbon: png(400, 300, 3, (x, y) => [(x >> 4) * 40 & 255, (y >> 4) * 60 & 255,
    ((x >> 5) ^ (y >> 5)) * 90 & 255]),
};

// A format-0 MIDI file: a scale on one channel, a chord on another.
function midi() {
  const events = [0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xC0, 0x10, 0x00, 0xC1, 0x30];
  for (const [k, note] of [60, 62, 64, 65, 67, 69, 71, 72].entries()) {
    events.push(0x00, 0x90, note, 0x64, 0x83, 0x60, 0x80, note, 0x00);
    if (k % 2 === 0) events.push(0x00, 0x91, note - 12, 0x50, 0x83, 0x60, 0x81, note - 12, 0x00);
  }
  events.push(0x00, 0xFF, 0x2F, 0x00);
  const track = Buffer.from(events);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(track.length);
  return Buffer.concat([Buffer.from('MThd'), Buffer.from([0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0]),
    Buffer.from('MTrk'), length, track]);
}

const files = {};
for (const [name, bytes] of Object.entries(pictures)) {
  files[name] = path.join(settings.work, `${name}.png`);
  fs.writeFileSync(files[name], bytes);
}
files.song = path.join(settings.work, 'song.mid');
fs.writeFileSync(files.song, midi());
const credits = '{yellow on blue}  MY INTRO  {white on black}\n{lightcyan}made with the maker, ░▒▓ ☺\n';
files.credits = path.join(settings.work, 'credits.txt');
fs.writeFileSync(files.credits, credits);

const nativePage = path.join(settings.work, 'page');

function nativeStream(extra) {
  const stream = path.join(settings.work, 'native.bin');
  const maker = path.join(path.dirname(settings.native), 'vgashow-make');
  const run = spawnSync(maker, ['--title', files.title, '--wave1', files.wave1, '--wave2',
    files.wave2, '--ribbon', files.ribbon, '--song', files.song, '--credits', files.credits,
    '--name', 'mine', ...extra, '-o', stream,
    '--page', nativePage, '--overwrite'],
  { encoding: 'utf8', env: { ...process.env, VGASHOW_PAGE_DIR: settings.site } });
  web.check(run.status === 0, `vgashow-make failed: ${run.stderr}`);
  return { stream: fs.readFileSync(stream), page: fs.readFileSync(path.join(nativePage, 'mine.html')) };
}

const makes = (page) => page.evaluate(() => Number(document.body.dataset.makes || 0));

// Does `action` and waits for the make it starts to finish; after a page load, the first.
async function made(page, action, { loads = false } = {}) {
  const before = loads ? 0 : await makes(page);
  await action();
  await page.waitForFunction((count) => Number(document.body.dataset.makes || 0) > count &&
    document.body.dataset.state !== 'making', before, { timeout: 60000 });
  const state = await page.evaluate(() => document.body.dataset.state);
  web.check(state === 'made', `the maker did not make the show: ${await page.textContent('#notes')}`);
}

// Buttons are tapped on the phone, clicked on the desktop.
let touch = false;
const press = (page, button) => {
  const locator = page.getByRole('button', { name: button });
  return touch ? locator.tap() : locator.click();
};

async function downloaded(page, button, fileName) {
  const [download] = await Promise.all([page.waitForEvent('download'), press(page, button)]);
  web.check(download.suggestedFilename() === fileName,
    `${button} offers ${download.suggestedFilename()}, not ${fileName}`);
  return fs.readFileSync(await download.path());
}
const downloadedStream = (page) => downloaded(page, 'Download stream', 'mine.bin');
// The built-in show named "mine": the built-in stream with the name block after its pictures.
const builtinNamedMine = (site) => Buffer.concat([fs.readFileSync(path.join(site, 'stream.bin')),
  Buffer.from('NAME'), Buffer.from([4]), Buffer.from('mine')]);

// Each refused in one line beside its input, saying what is wrong, as the page's own text.
const cutPng = path.join(settings.work, 'cut.png');
fs.writeFileSync(cutPng, pictures.title.subarray(0, 120));
const notPicture = path.join(settings.work, 'letter.png');
fs.writeFileSync(notPicture, '<img src=x onerror="document.title=1">not a picture');
const cutMidi = path.join(settings.work, 'cut.mid');
fs.writeFileSync(cutMidi, midi().subarray(0, 30));
const badInputs = [
  { input: 'Title picture', file: notPicture, line: '.slot:nth-child(1) .line',
    says: /^letter\.png: the browser cannot read it as a picture/ },
  { input: 'Ribbon picture', file: cutPng, line: '.slot:nth-child(4) .line',
    says: /^cut\.png: the browser cannot read it as a picture/ },
  { credits: '{purple}x', line: '#credits-line', says: /^credits\.txt:1:\d+: / },
  { input: 'Song', file: cutMidi, line: '#song-line', says: /^cut\.mid: .*past the end/ },
  { notation: 'garbage here', line: '#song-line', says: /^notation\.txt:1:1: unknown directive/ },
];

// A preview is drawn when its canvas holds more than one colour.
async function previewsDrawn(page) {
  return page.$$eval('.slot canvas', (canvases) => canvases.map((canvas) => {
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    for (let i = 4; i < data.length; i += 4) {
      if (data[i] !== data[0] || data[i + 1] !== data[1] || data[i + 2] !== data[2]) return true;
    }
    return false;
  }));
}

const sizes = [
  { name: 'desktop', options: { viewport: { width: 1280, height: 900 } } },
  { name: 'phone', options: { viewport: { width: 390, height: 844 }, hasTouch: true,
    isMobile: true, deviceScaleFactor: 3 } },
];

async function workTheMaker(browser, site, size) {
  touch = Boolean(size.options.hasTouch);
  const context = await browser.newContext({ acceptDownloads: true, ...size.options });
  try {
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await made(page, () => page.goto(site.url + 'make.html'), { loads: true });
    web.check((await downloaded(page, 'Download stream', 'show.bin')).equals(
      fs.readFileSync(path.join(settings.site, 'stream.bin'))),
    'with nothing chosen the maker does not give the built-in stream');
    web.check((await downloaded(page, 'Download page', 'show.html')).equals(
      fs.readFileSync(path.join(settings.site, 'vgashow.html'))),
    'with nothing chosen the maker does not give the built-in page');
    await made(page, () => page.getByLabel('Show name').fill('mine'));
    const builtin = await downloadedStream(page);
    web.check(builtin.equals(builtinNamedMine(settings.site)),
      'the maker does not give the built-in stream with the show\'s name');

    const labels = { title: 'Title picture', wave1: 'First wave picture',
      wave2: 'Second wave picture', ribbon: 'Ribbon picture' };
    for (const [name, label] of Object.entries(labels)) {
      await made(page, () => page.getByLabel(label, { exact: true }).setInputFiles(files[name]));
    }
    await made(page, () => page.getByLabel('Song', { exact: true }).setInputFiles(files.song));
    // The colour row inserts its token where the cursor is.
    await made(page, () => press(page, 'Insert lightcyan'));
    web.check(await page.inputValue('#credits') === '{lightcyan}',
      `the colour row inserts ${await page.inputValue('#credits')}`);
    await made(page, () => page.getByLabel('Credits', { exact: true }).fill(credits));
    // The credits page drawn: yellow letters on blue in its first row.
    const creditsColours = await page.$eval('#credits-screen', (canvas) => {
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, 16).data;
      const seen = new Set();
      for (let i = 0; i < data.length; i += 4) seen.add(`${data[i]},${data[i + 1]},${data[i + 2]}`);
      return [...seen];
    });
    web.check(creditsColours.includes('255,255,85') && creditsColours.includes('0,0,170'),
      `the credits page is not drawn in its colours: ${creditsColours.slice(0, 6)}`);
    const drawn = await previewsDrawn(page);
    web.check(drawn.every(Boolean), `the previews drawn: ${drawn}`);
    // Every control within the width: nothing to scroll sideways to.
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - innerWidth);
    web.check(overflow <= 0, `${size.name}: the page is ${overflow} pixels wider than the screen`);
    await page.screenshot({ path: path.join(settings.work, `maker-${size.name}.png`), fullPage: true });

    // The same files and settings through vgashow-make, default settings first, then others.
    let last = null;
    for (const [fit, colours, dither] of [['contain', 253, 0], ['cover', 120, 50],
      ['stretch', 16, 100]]) {
      await made(page, async () => {
        await page.selectOption('#fit', { label: fit });
        await page.fill('#colours', String(colours));
        await page.$eval('#dither', (input, value) => {
          input.value = value;
          input.dispatchEvent(new Event('change'));
        }, String(dither));
      });
      const inPage = await downloadedStream(page);
      const native = nativeStream(['--fit', fit, '--colours', String(colours), '--dither',
        String(dither)]);
      last = native.stream;
      web.check(inPage.equals(native.stream), `fit ${fit}, ${colours} colours, dither ${dither}: ` +
        `the page's stream (${inPage.length} bytes, ${web.sha256Hex(inPage).slice(0, 12)}) is not ` +
        `vgashow-make's (${native.stream.length} bytes, ${web.sha256Hex(native.stream).slice(0, 12)})`);
      console.log(`fit ${fit}, ${colours} colours, dither ${dither}: byte for byte as vgashow-make`);
      if (dither === 100) {
        const pageFile = await downloaded(page, 'Download page', 'mine.html');
        web.check(pageFile.equals(native.page),
          'the downloaded page is not the vgashow.html of vgashow-make --page');
        console.log('Download page: byte for byte the vgashow.html of vgashow-make --page');
      }
    }

    // The work is kept across a reload: the same stream from the same files and settings.
    await made(page, () => page.reload(), { loads: true });
    web.check((await downloadedStream(page)).equals(last), 'after a reload the work is not kept');
    web.check(await page.inputValue('#fit') === '2' && await page.inputValue('#name') === 'mine',
      'after a reload the settings are not kept');
    console.log('reloaded: the work is kept');

    // Play: the page it hands on plays over the maker, without a link to a maker beside it.
    await press(page, 'Play');
    const player = page.frameLocator('#player');
    await player.locator('#screen').waitFor({ timeout: 30000 });
    await player.getByText('About mine').waitFor();
    web.check(!(await player.locator('.served-only').first().isVisible()),
      'the page handed on links to a maker page that is not beside it');
    await press(page, 'Back to the maker');
    web.check(!(await page.isVisible('#player')), 'Back to the maker leaves the show playing');
    console.log('Play: the made page plays in the maker, and Back returns');

    for (const bad of badInputs) {
      if (bad.file) {
        await page.getByLabel(bad.input, { exact: true }).setInputFiles(bad.file);
      } else if (bad.notation) {
        await page.getByLabel('Song notation').fill(bad.notation);
      } else {
        await page.getByLabel('Credits', { exact: true }).fill(bad.credits);
      }
      await page.waitForFunction(({ line, says }) => new RegExp(says).test(
        document.querySelector(line).textContent), { line: bad.line, says: bad.says.source },
      { timeout: 30000 });
      const title = await page.title();
      web.check(!/^1$/.test(title), `${bad.file}: the page ran the file's contents`);
      console.log(`${bad.input || (bad.notation ? 'Song notation' : 'Credits')}: ` +
        await page.textContent(bad.line));
    }
    web.check(await page.getAttribute('#notation', 'aria-invalid') === 'true',
      'the notation with an error is not marked');
    const drawnStill = await previewsDrawn(page);
    web.check(drawnStill.every(Boolean), `a bad input lost the pictures' previews: ${drawnStill}`);

    // Start again: the built-in show, and so after a reload too.
    await made(page, () => Promise.all([page.waitForNavigation(), press(page, 'Start again')]),
      { loads: true });
    web.check(await page.inputValue('#name') === '', 'Start again keeps the show\'s name');
    await made(page, () => page.getByLabel('Show name').fill('mine'));
    web.check((await downloadedStream(page)).equals(builtin), 'Start again does not give the built-in show');
    console.log('Start again: the built-in show');
    web.check(problems.length === 0, `the page threw: ${problems.join('; ')}`);
  } finally {
    await context.close();
  }
}

(async () => {
  const site = await web.serveSite(settings.site);
  const browser = await web.openBrowser();
  try {
    for (const size of sizes) {
      console.log(`${size.name}:`);
      await workTheMaker(browser, site, size);
    }
  } finally {
    await browser.close();
    site.close();
  }
})().catch((error) => web.fail(error.stack || String(error)));
