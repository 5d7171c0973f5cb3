// Shared by the page's browser tests and its benchmark: the built site served on the loopback
// address, Debian's Chromium driven headless, the native program beside it, and the files the
// native program writes (PNG, WAV) read back.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const crypto = require('crypto');
const { spawn, spawnSync } = require('child_process');

const kChromium = '/usr/bin/chromium';
const kFirefox = '/usr/bin/firefox-esr';
const kPulseAudio = '/usr/bin/pulseaudio';
const kSkipped = 77;

function fail(line) {
  console.error('FAILED: ' + line);
  process.exit(1);
}

function check(condition, line) {
  if (!condition) fail(line);
}

// Arguments: --site DIR --native PROGRAM --work DIR [--browser firefox]
function testSettings() {
  const settings = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i + 1 < argv.length; i += 2) settings[argv[i].replace(/^--/, '')] = argv[i + 1];
  const needed = settings.browser === 'firefox'
    ? [[kFirefox, 'Firefox'], [kPulseAudio, 'PulseAudio']] : [[kChromium, 'Chromium']];
  for (const [program, name] of needed) {
    if (!fs.existsSync(program)) {
      console.log(`skipped: ${name} is not installed (scripts/install-web-deps installs it)`);
      process.exit(kSkipped);
    }
  }
  if (!fs.existsSync(path.join(settings.site, 'index.html'))) {
    if (spawnSync('sh', ['-c', 'command -v em++']).status !== 0) {
      console.log('skipped: Emscripten is not installed (scripts/install-web-deps installs it)');
      process.exit(kSkipped);
    }
    fail(`the page is not built in ${settings.site}; run make web`);
  }
  // Each run starts from an empty work folder: the native program replaces no earlier output.
  fs.rmSync(settings.work, { recursive: true, force: true });
  fs.mkdirSync(settings.work, { recursive: true });
  return settings;
}

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.bin': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root` on 127.0.0.1 at a free port; paths outside it are refused.
function serveSite(root) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.resolve(base, '.' + (name === '/' ? '/index.html' : name));
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

async function openBrowser() {
  const { chromium } = require('playwright-core');
  // Root has no user namespaces for Chromium's sandbox here; the page is our own.
  return chromium.launch({
    executablePath: kChromium,
    headless: true,
    args: ['--no-sandbox', '--mute-audio'],
  });
}

// A sound server of the test's own, playing into nothing at the pace of a sound card, for a
// browser on a machine without one: Firefox opens no AudioContext without an output.
async function startSoundSink() {
  // A short path: a socket's name may be no longer than 107 bytes.
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'vgashow-pulse-'));
  const socket = path.join(home, 'socket');
  const server = spawn(kPulseAudio, [
    '-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no', '--log-target=stderr',
    '--load=module-null-sink sink_name=vgashow_test',
    `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`,
  ], { env: { ...process.env, HOME: home, XDG_RUNTIME_DIR: home }, stdio: 'ignore' });
  // A test that fails ends with process.exit: the server goes with it.
  process.on('exit', () => server.kill());
  for (let waited = 0; !fs.existsSync(socket); waited += 50) {
    if (waited > 10000 || server.exitCode !== null) fail(`PulseAudio did not start in ${home}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return {
    address: 'unix:' + socket,
    stop: () => {
      server.kill();
      fs.rmSync(home, { recursive: true, force: true });
    },
  };
}

// Debian's Firefox, headless, driven through WebDriver BiDi; pages have newPage, goto, click
// and evaluate as with Chromium's driver.
async function openFirefox(work) {
  const puppeteer = require('puppeteer-core');
  const sink = await startSoundSink();
  // A profile of its own each time: the last browser's may still be letting it go.
  const profile = fs.mkdtempSync(path.join(work, 'firefox-profile-'));
  const stop = () => {
    sink.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  try {
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: kFirefox, headless: true, protocol: 'webDriverBiDi',
      userDataDir: profile,
      // Every call the tests make answers within seconds; a driver call that hangs is told in a
      // minute, not the default three.
      protocolTimeout: 60000,
      env: { ...process.env, PULSE_SERVER: sink.address, MOZ_CRASHREPORTER_DISABLE: '1' },
    });
    return { newPage: () => browser.newPage(),
             close: () => browser.close().finally(stop) };
  } catch (error) {
    stop();
    throw error;
  }
}

// The browser the test was asked for: Chromium, or with --browser firefox Firefox.
function openBrowserFor(settings) {
  return settings.browser === 'firefox' ? openFirefox(settings.work) : openBrowser();
}

// Polls `test` in the page until its answer says done; fails with `what` and the last answer.
// Either driver's pages take it.
async function waitFor(page, test, what, timeoutMs = 30000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const state = await page.evaluate(test);
    if (state.done) return state;
    if (Date.now() > until) fail(`${what}: ${JSON.stringify(state)}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Opens `query` on the site and collects the console lines until `done` (or `timeoutMs`).
// The service worker is left out: requests it answers would pass the tests' routes by.
async function runPage(browser, siteUrl, query, { timeoutMs = 120000, prepare } = {}) {
  const page = await browser.newPage({ viewport: { width: 960, height: 800 },
                                       serviceWorkers: 'block' });
  if (prepare) await prepare(page);
  const lines = [];
  let finish;
  const finished = new Promise((resolve) => { finish = resolve; });
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    if (text === 'done') finish();
  });
  page.on('pageerror', (error) => { lines.push('pageerror ' + error.message); finish(); });
  const started = Date.now();
  await page.goto(siteUrl + query);
  const timer = setTimeout(finish, timeoutMs);
  await finished;
  clearTimeout(timer);
  return { page, lines, milliseconds: Date.now() - started };
}

// Console lines of `page` from now until it says done (or `timeoutMs`), over reloads too.
function linesUntilDone(page, timeoutMs = 120000) {
  const lines = [];
  return new Promise((resolve) => {
    const finish = () => {
      clearTimeout(timer);
      page.off('console', take);
      resolve(lines);
    };
    const timer = setTimeout(finish, timeoutMs);
    const take = (message) => {
      lines.push(message.text());
      if (message.text() === 'done') finish();
    };
    page.on('console', take);
  });
}

function runNative(program, args) {
  const run = spawnSync(program, args, { encoding: 'utf8', maxBuffer: 64 << 20 });
  if (run.status !== 0) fail(`${program} ${args.join(' ')} exited ${run.status}: ${run.stderr}`);
  return run;
}

// `N HEX` lines of the native --frame-digests file.
function nativeDigests(program, work, name, args) {
  const file = path.join(work, name + '.digests');
  // A test run again writes over what its last run left.
  runNative(program, ['--headless', '--overwrite', '--frame-digests', file, ...args]);
  return fs.readFileSync(file, 'utf8').split('\n').filter((line) => line);
}

// The page's `frame N HEX` lines, in the native file's form.
function pageDigests(lines) {
  return lines.filter((line) => line.startsWith('frame ')).map((line) => line.slice(6));
}

function compareDigests(what, page, native) {
  check(native.length > 0, `${what}: the native program wrote no frame digests`);
  const count = Math.min(page.length, native.length);
  for (let i = 0; i < count; ++i) {
    check(page[i] === native[i], `${what}: line ${i + 1} differs: page "${page[i]}", native "${native[i]}"`);
  }
  check(page.length === native.length,
    `${what}: the page completed ${page.length} frames, the native program ${native.length}`);
}

function sha256Hex(bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex');
}

// The PCM of a WAV file: the bytes of its "data" chunk.
function wavData(file) {
  const bytes = fs.readFileSync(file);
  for (let at = 12; at + 8 <= bytes.length;) {
    const size = bytes.readUInt32LE(at + 4);
    if (bytes.toString('ascii', at, at + 4) === 'data') return bytes.subarray(at + 8, at + 8 + size);
    at += 8 + size + (size & 1);
  }
  fail(`${file} has no data chunk`);
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// An 8-bit RGB or RGBA, non-interlaced PNG as RGB bytes.
function decodePng(file) {
  const bytes = fs.readFileSync(file);
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const size = bytes.readUInt32BE(at);
    const type = bytes.toString('ascii', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + size);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      check(body[8] === 8 && (body[9] === 2 || body[9] === 6) && body[12] === 0,
        `${file}: only 8-bit RGB(A) non-interlaced PNGs are read here`);
      channels = body[9] === 2 ? 3 : 4;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + size;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      pixels[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) pixels.copy(rgb, i * 3, i * channels, i * channels + 3);
  return { width, height, rgb };
}

module.exports = {
  check, fail, testSettings, serveSite, openBrowser, openFirefox, openBrowserFor, waitFor,
  runPage, linesUntilDone, runNative, nativeDigests, pageDigests, compareDigests, sha256Hex,
  wavData, decodePng,
};
