// The maker's page: the user's inputs into the maker's file system, vgashow-make's work
// (vgashow_maker.wasm) run on them after every change, the pictures drawn as the show displays
// them, and the made stream and page handed out as downloads. Text from the user's files is
// only ever shown as text.
'use strict';

const slots = [
  { key: 'title', label: 'Title picture' },
  { key: 'wave1', label: 'First wave picture' },
  { key: 'wave2', label: 'Second wave picture' },
  { key: 'ribbon', label: 'Ribbon picture' },
];
// The largest picture vgashow-make reads, so that both refuse the same files.
const kMaxPixels = 64000000;
const kScreenWidth = 320, kScreenHeight = 200, kPaletteBytes = 768;

const $ = (id) => document.getElementById(id);
const state = {
  pictures: slots.map(() => ''),  // paths in the maker's file system, '' for the built-in
  song: '',                       // a MIDI file's path, when one was chosen
  songName: '',
  notationName: 'notation.txt',  // a notation file's name, in the lines about it
  made: false,
};
let maker = null;

function setLine(element, text, isError) {
  element.textContent = text;
  element.classList.toggle('error', Boolean(isError));
}

// A name safe as one path part in the maker's file system, kept recognisable in its lines.
function safeName(name) {
  const cleaned = String(name).replace(/[^A-Za-z0-9._ -]/g, '_').slice(0, 80);
  return cleaned === '' || cleaned === '.' || cleaned === '..' ? 'file' : cleaned;
}

function buildSlots() {
  const box = $('pictures');
  slots.forEach((slot, i) => {
    const div = document.createElement('div');
    div.className = 'slot';
    const label = document.createElement('label');
    label.textContent = slot.label + ' ';
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = 'image/*';
    input.setAttribute('aria-label', slot.label);
    label.append(input);
    const canvas = document.createElement('canvas');
    canvas.width = kScreenWidth;
    canvas.height = kScreenHeight;
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', slot.label + ' as the show displays it');
    const chosen = document.createElement('p');
    chosen.className = 'chosen';
    chosen.textContent = 'The built-in picture';
    const line = document.createElement('p');
    line.className = 'line';
    line.setAttribute('role', 'status');
    div.append(label, chosen, canvas, line);
    box.append(div);
    slot.canvas = canvas;
    slot.chosen = chosen;
    slot.line = line;
    input.addEventListener('change', () => input.files[0] && choosePicture(i, input.files[0]));
    div.addEventListener('dragover', (event) => event.preventDefault());
    div.addEventListener('drop', (event) => {
      event.preventDefault();
      const file = event.dataTransfer.files[0];
      if (file) choosePicture(i, file);
    });
  });
}

// The browser decodes: every format it knows, EXIF orientation applied as vgashow-make
// applies it, no colour conversion, alpha left unpremultiplied for the maker to lay over black.
async function decodePicture(file) {
  const bitmap = await createImageBitmap(file, {
    colorSpaceConversion: 'none', premultiplyAlpha: 'none', imageOrientation: 'from-image',
  });
  if (bitmap.width * bitmap.height > kMaxPixels) {
    bitmap.close();
    throw new Error(`the picture is ${bitmap.width} x ${bitmap.height} pixels; the largest ` +
      `read is ${kMaxPixels / 1e6} million pixels: scale it down first`);
  }
  const divisor = await isJpeg(file) ? jpegDivisor(bitmap.width, bitmap.height) : 1;
  const width = Math.ceil(bitmap.width / divisor);
  const height = Math.ceil(bitmap.height / divisor);
  const canvas = new OffscreenCanvas(width, height);
  const context = canvas.getContext('2d', { willReadFrequently: true });
  context.imageSmoothingQuality = 'high';
  context.drawImage(bitmap, 0, 0, width, height);
  bitmap.close();
  const pixels = context.getImageData(0, 0, width, height).data;
  const bytes = new Uint8Array(8 + pixels.length);
  const header = new DataView(bytes.buffer);
  header.setUint32(0, width, true);
  header.setUint32(4, height, true);
  bytes.set(pixels, 8);
  return bytes;
}

async function isJpeg(file) {
  const start = new Uint8Array(await file.slice(0, 3).arrayBuffer());
  return start[0] === 0xFF && start[1] === 0xD8 && start[2] === 0xFF;
}

// vgashow-make lets libjpeg decode a large JPEG at 1/2, 1/4 or 1/8 of its size while that still
// covers 640 x 400, twice the screen: the page scales the browser's decoding down as far, so
// that fitting it costs as little (its pixels are the browser's, not libjpeg's).
function jpegDivisor(width, height) {
  let divisor = 1;
  while (divisor < 8 && Math.floor(width / (divisor * 2)) >= 640 &&
    Math.floor(height / (divisor * 2)) >= 400) divisor *= 2;
  return divisor;
}

async function choosePicture(i, file, { make = true } = {}) {
  const slot = slots[i];
  setLine(slot.line, `Reading ${file.name}…`);
  let bytes;
  try {
    bytes = await decodePicture(file);
  } catch (failure) {
    const why = failure && failure.name === 'InvalidStateError' || !failure.message ||
      /decode|source image/i.test(failure.message)
      ? 'the browser cannot read it as a picture (is it a PNG or JPEG, and whole?): choose another'
      : failure.message;
    setLine(slot.line, `${file.name}: ${why}`, true);
    return;
  }
  const folder = `/in/${slot.key}`;
  const path = `${folder}/${safeName(file.name)}`;
  removeTree(folder);
  maker.FS.mkdirTree(folder);
  maker.FS.writeFile(path, bytes);
  state.pictures[i] = path;
  slot.chosen.textContent = file.name;
  keep(`picture${i}`, file);
  if (make) await remake();
}

function removeTree(folder) {
  const { FS } = maker;
  if (!FS.analyzePath(folder).exists) return;
  for (const name of FS.readdir(folder)) {
    if (name !== '.' && name !== '..') FS.unlink(`${folder}/${name}`);
  }
  FS.rmdir(folder);
}

async function chooseSong(file, { make = true } = {}) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const midi = bytes.length >= 4 && String.fromCharCode(...bytes.subarray(0, 4)) === 'MThd';
  state.songName = safeName(file.name);
  state.notationName = midi ? 'notation.txt' : state.songName;
  if (midi) {
    maker.FS.mkdirTree('/in/song');
    state.song = `/in/song/${state.songName}`;
    maker.FS.writeFile(state.song, bytes);
    $('notation').value = '';
    keep('notation', '');
  } else {
    state.song = '';
    $('notation').value = new TextDecoder().decode(bytes);
    keep('notation', $('notation').value);
  }
  $('song-chosen').textContent = file.name;
  keep('song', midi ? file : null);
  if (make) await remake();
}

function writeText(path, text) {
  maker.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
  maker.FS.writeFile(path, text);
  return path;
}

// The song: the notation when any is typed (a notation file shows there), else the MIDI file.
function songPath() {
  const notation = $('notation').value;
  if (notation.trim() !== '') return writeText(`/in/notation/${state.notationName}`, notation);
  return state.song;
}

function creditsPath() {
  const credits = $('credits').value;
  return credits.trim() === '' ? '' : writeText('/in/credits/credits.txt', credits);
}

// The made show's lines go beside what they are about: the input named at their start.
function placeOf(line) {
  for (let i = 0; i < slots.length; ++i) {
    if (state.pictures[i] && line.includes(state.pictures[i])) return slots[i].line;
  }
  if (line.startsWith('/in/song/') || line.startsWith('/in/notation/')) return $('song-line');
  if (line.startsWith('/in/credits/')) return $('credits-line');
  return $('notes');
}

const shown = (line) => line.replace(/\/in\/[a-z0-9]+\//g, '');

function showMade(ok, error, notes) {
  for (const element of [...slots.map((s) => s.line), $('song-line'), $('credits-line'),
    $('notes')]) setLine(element, '');
  $('notation').removeAttribute('aria-invalid');
  $('credits').removeAttribute('aria-invalid');
  if (!ok) {
    const place = placeOf(error);
    setLine(place, shown(error), true);
    if (place === $('song-line')) $('notation').setAttribute('aria-invalid', 'true');
    if (place === $('credits-line')) $('credits').setAttribute('aria-invalid', 'true');
    if (place !== $('notes')) setLine($('notes'), 'The show cannot be made until that is mended.', true);
    return;
  }
  for (const note of notes.split('\n').filter(Boolean)) {
    const place = placeOf(note);
    setLine(place, (place.textContent ? place.textContent + ' ' : '') + shown(note));
  }
  if (!$('notes').textContent) setLine($('notes'), 'The show is made: download it or play it.');
  slots.forEach((slot, i) => drawDisplayed(slot.canvas, maker.FS.readFile(`/made/displayed-${i}`)));
}

// The text screen's 16 colours by their names in the credits text, as the show shows them.
const kTextColours = [
  ['black', '#000000'], ['blue', '#0000aa'], ['green', '#00aa00'], ['cyan', '#00aaaa'],
  ['red', '#aa0000'], ['magenta', '#aa00aa'], ['brown', '#aa5500'], ['lightgrey', '#aaaaaa'],
  ['darkgrey', '#555555'], ['lightblue', '#5555ff'], ['lightgreen', '#55ff55'],
  ['lightcyan', '#55ffff'], ['lightred', '#ff5555'], ['lightmagenta', '#ff55ff'],
  ['yellow', '#ffff55'], ['white', '#ffffff'],
];

// A button for each colour inserts its token where the cursor is in the credits text.
function buildColourRow() {
  for (const [name, colour] of kTextColours) {
    const button = document.createElement('button');
    button.type = 'button';
    button.style.background = colour;
    button.setAttribute('aria-label', `Insert ${name}`);
    button.title = name;
    button.addEventListener('click', () => {
      const credits = $('credits');
      credits.setRangeText(`{${name}}`, credits.selectionStart, credits.selectionEnd, 'end');
      credits.focus();
      credits.dispatchEvent(new Event('input'));
    });
    $('colours-row').append(button);
  }
}

// The credits page as the show's text screen draws it, redrawn as one types; blank until some
// text is given (the built-in page is the show's own).
function drawCredits(path) {
  const canvas = $('credits-screen');
  const context = canvas.getContext('2d');
  if (!path || maker.ccall('vgashow_draw_credits', 'number', ['string'], [path]) !== 1) {
    if (!path) context.clearRect(0, 0, canvas.width, canvas.height);
    return;
  }
  const rgb = maker.FS.readFile('/made/credits.rgb');
  const image = context.createImageData(canvas.width, canvas.height);
  for (let p = 0; p < canvas.width * canvas.height; ++p) {
    image.data.set(rgb.subarray(p * 3, p * 3 + 3), p * 4);
    image.data[p * 4 + 3] = 255;
  }
  context.putImageData(image, 0, 0);
}

function drawDisplayed(canvas, block) {
  const context = canvas.getContext('2d');
  const image = context.createImageData(kScreenWidth, kScreenHeight);
  for (let p = 0; p < kScreenWidth * kScreenHeight; ++p) {
    const entry = block[kPaletteBytes + p] * 3;
    for (let c = 0; c < 3; ++c) {
      const dac = block[entry + c];
      image.data[p * 4 + c] = (dac << 2) | (dac >> 4);
    }
    image.data[p * 4 + 3] = 255;
  }
  context.putImageData(image, 0, 0);
}

// One make at a time; a change during one asks for another after it.
let making = null;
let again = false;
async function remake() {
  if (making) {
    again = true;
    return making;
  }
  making = (async () => {
    do {
      again = false;
      document.body.dataset.state = 'making';
      await new Promise((resolve) => setTimeout(resolve));
      let ok = false;
      try {
        const credits = creditsPath();
        ok = maker.ccall('vgashow_make_show', 'number',
          ['string', 'string', 'string', 'string', 'string', 'string', 'number', 'number', 'number',
            'string'],
          [...state.pictures, songPath(), credits, Number($('fit').value),
            Math.max(2, Math.min(253, Math.round(Number($('colours').value) || 253))),
            Math.round(Number($('dither').value)), $('name').value.trim()]) === 1;
        showMade(ok, maker.UTF8ToString(maker.ccall('vgashow_make_error', 'number', [], [])),
          maker.UTF8ToString(maker.ccall('vgashow_make_notes', 'number', [], [])));
        drawCredits(credits);
      } catch (failure) {
        // The maker's program stops for good when the browser refuses it memory.
        ok = false;
        showMade(false, `The maker ran out of memory or failed (${failure && failure.message}): ` +
          'choose smaller pictures, then reload the page; your work is kept.', '');
      }
      state.made = ok;
      document.body.dataset.state = ok ? 'made' : 'failed';
      // How many makes have finished, for whoever waits on the next (the tests).
      document.body.dataset.makes = String(Number(document.body.dataset.makes || 0) + 1);
    } while (again);
    making = null;
  })();
  return making;
}

function showName() {
  const name = $('name').value.trim().replace(/[\\/:*?"<>|\x00-\x1f]/g, '_');
  return name === '' ? 'show' : name;
}

function download(bytes, fileName, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function ready() {
  if (state.made) return true;
  setLine($('notes'), 'The show is not made yet: mend the line beside the input first.', true);
  return false;
}

// The one-file page beside this one, with the made stream in place of the built-in.
async function madePage() {
  let html;
  try {
    const response = await fetch('vgashow.html');
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    html = new Uint8Array(await response.arrayBuffer());
  } catch (failure) {
    setLine($('notes'), `The page to hand on (vgashow.html) did not load (${failure.message}): ` +
      'open the maker from the show\'s site, not from a file, and try again.', true);
    return null;
  }
  maker.FS.mkdirTree('/in');
  maker.FS.writeFile('/in/vgashow.html', html);
  if (maker.ccall('vgashow_make_page', 'number', ['string'], ['/in/vgashow.html']) !== 1) {
    setLine($('notes'), maker.UTF8ToString(maker.ccall('vgashow_make_error', 'number', [], [])), true);
    return null;
  }
  return maker.FS.readFile('/made/page.html');
}

// The work is kept in the browser (IndexedDB) across reloads until "Start again": the files as
// chosen, the texts and settings as left.
const kStore = 'work';
const kKeptFields = ['notation', 'credits', 'name', 'fit', 'colours', 'dither'];
let database = null;

function openWork() {
  return new Promise((resolve) => {
    if (!window.indexedDB) return resolve(null);
    const request = indexedDB.open('vgashow-maker', 1);
    request.onupgradeneeded = () => request.result.createObjectStore(kStore);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
  });
}

function keep(key, value) {
  if (!database) return;
  const store = database.transaction(kStore, 'readwrite').objectStore(kStore);
  if (value === null) store.delete(key);
  else store.put(value, key);
}

function keptWork() {
  return new Promise((resolve) => {
    if (!database) return resolve(new Map());
    const store = database.transaction(kStore).objectStore(kStore);
    const keys = store.getAllKeys();
    const values = store.getAll();
    values.onsuccess = () => resolve(new Map(keys.result.map((key, i) => [key, values.result[i]])));
    values.onerror = () => resolve(new Map());
  });
}

async function restoreWork() {
  database = await openWork();
  const kept = await keptWork();
  for (const id of kKeptFields) if (kept.has(id)) $(id).value = kept.get(id);
  for (let i = 0; i < slots.length; ++i) {
    const file = kept.get(`picture${i}`);
    if (file) await choosePicture(i, file, { make: false });
  }
  if (kept.get('song')) await chooseSong(kept.get('song'), { make: false });
}

function startAgain() {
  if (!database) return location.reload();
  const clearing = database.transaction(kStore, 'readwrite');
  clearing.objectStore(kStore).clear();
  clearing.oncomplete = () => location.reload();
}

function wire() {
  for (const id of kKeptFields) {
    $(id).addEventListener(id === 'fit' || id === 'colours' || id === 'dither' ? 'change' : 'input',
      () => keep(id, $(id).value));
  }
  $('start-again').addEventListener('click', startAgain);
  $('song').addEventListener('change', () => $('song').files[0] && chooseSong($('song').files[0]));
  let typing = null;
  const soon = () => {
    clearTimeout(typing);
    typing = setTimeout(remake, 300);
  };
  $('notation').addEventListener('input', soon);
  $('credits').addEventListener('input', soon);
  $('name').addEventListener('input', soon);
  for (const id of ['fit', 'colours', 'dither']) $(id).addEventListener('change', remake);
  $('download-stream').addEventListener('click', async () => {
    await remake();
    if (ready()) download(maker.FS.readFile('/made/stream.bin'), `${showName()}.bin`,
      'application/octet-stream');
  });
  $('download-page').addEventListener('click', async () => {
    await remake();
    if (!ready()) return;
    const page = await madePage();
    if (page) download(page, `${showName()}.html`, 'text/html');
  });
  $('play').addEventListener('click', async () => {
    await remake();
    if (!ready()) return;
    const page = await madePage();
    if (page) play(page);
  });
  $('back').addEventListener('click', stopPlaying);
}

// The made show plays over the maker, in the very page it hands on, with that page's controls.
function play(page) {
  const frame = $('player');
  frame.src = URL.createObjectURL(new Blob([page], { type: 'text/html' }));
  $('playing').hidden = false;
  document.body.classList.add('playing');
  frame.focus();
}

function stopPlaying() {
  const frame = $('player');
  URL.revokeObjectURL(frame.src);
  frame.removeAttribute('src');
  $('playing').hidden = true;
  document.body.classList.remove('playing');
  $('play').focus();
}

buildSlots();
buildColourRow();
wire();
// Once visited, the maker works offline too, as the show's page does (the same worker).
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('service_worker.js').catch(() => {});
}
createMaker().then(async (module) => {
  maker = module;
  await restoreWork();
  await remake();
}, (failure) => {
  setLine($('notes'), `The maker did not load (${failure && failure.message}): reload the page.`, true);
});
