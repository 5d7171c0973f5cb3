// The page around the program: the canvas and its controls, keys, full screen, the sound's way
// to Web Audio, and the media stream fetched before the program starts. The program itself
// (vgashow.js, .wasm) reads the query, runs the show and calls the functions of
// window.vgashowPage. In the one-file form (vgashow.html) the program, the worklet and the
// stream come embedded in window.vgashowEmbedded instead of as files beside the page.
'use strict';

(() => {
  const byId = (id) => document.getElementById(id);
  const canvas = byId('screen');
  const context2d = canvas.getContext('2d', { alpha: false });
  const noticeText = byId('notice-text');
  const embedded = window.vgashowEmbedded || null;
  const kStreamFile = 'stream.bin';
  const kDataPath = '/vgashow.dat';
  const kOneFileName = 'vgashow.html';
  // What the visitor chose, kept on this machine for this page's address: the stream they
  // dropped or chose (IndexedDB) and the sound's volume and mute (localStorage).
  const kChosenStreams = 'chosen-streams';
  const kChosenStreamKey = location.pathname;
  const kSoundKey = 'vgashow-sound ' + location.pathname;
  const kControlsShownMs = 3000;
  const kVolumeStep = 10;
  const kMaxVolume = 400;
  // Pictures that wait for their sound: the lead of the sound and the output's latency, at
  // 35 frames a second, with room to spare.
  const kQueuedPictures = 16;
  const kSyncSamples = 4096;

  // What tests and curious people can look at.
  const vgashow = {
    frames: 0,
    audioContext: null,
    options: null,
    waitingForKey: false,
    textRefresh: -1,
    paused: false,
    volume: 100,
    muted: false,
    ended: false,
    // The page's clock when the program started and when the show ended.
    startedAt: null,
    endedAt: null,
    audio: { framesPlayed: 0, loudFrames: 0, underruns: 0 },
    // Where the stream came from (built-in, embedded, address, chosen) and the screen wake
    // lock's state (none, held, released, unavailable, or why it was refused).
    streamSource: null,
    wakeLock: 'none',
    // Each picture shown with sound: when it was drawn less when its sound reached the output
    // (offsets), and less when the program made it (waits), in milliseconds.
    sync: { offsets: [], waits: [] },
  };
  window.vgashow = vgashow;

  const touchFirst = window.matchMedia('(pointer: coarse)').matches;
  byId('keys').textContent = touchFirst
    ? 'Tap the picture: start, then the controls'
    : 'Any key or click: start · P: pause · + and -: volume · Esc: skip the rest after this ' +
      'effect · F11 or double click: full screen';

  // A file's name as a line may show it: no control characters, and not a page long.
  function shownName(name) {
    const plain = String(name).replace(/[\u0000-\u001f\u007f-\u009f]/g, '?');
    return plain.length > 80 ? plain.slice(0, 40) + '…' + plain.slice(-39) : plain;
  }

  // `link`: { label, href, before } offers a way on beside the line; `before` runs first.
  const noticeLink = document.createElement('a');
  noticeLink.style.color = '#9cf';
  noticeLink.hidden = true;
  noticeText.after(' ', noticeLink);
  function setNotice(line, link = null) {
    noticeText.textContent = line;
    noticeLink.hidden = !link;
    noticeLink.onclick = null;
    if (link) {
      noticeLink.textContent = link.label;
      noticeLink.href = link.href;
      if (link.before) {
        noticeLink.onclick = (event) => {
          event.preventDefault();
          link.before().finally(() => location.assign(link.href));
        };
      }
    } else {
      noticeLink.removeAttribute('href');
    }
    console.log('notice ' + line);
  }

  // --- Keys: as the key script names them; anything else printable goes as its character ----
  const namedKeys = {
    Escape: 'esc', ' ': 'space', Enter: 'enter', ArrowUp: 'up', ArrowDown: 'down',
    ArrowLeft: 'left', ArrowRight: 'right',
  };
  for (let n = 1; n <= 12; ++n) namedKeys['F' + n] = 'f' + n;
  // Keys typed before the program waits for its first key are kept for that wait: the
  // program clears the keyboard before it, as the show always did, but a visitor who typed
  // while the page loaded meant it.
  const keyQueue = [];
  let programHasWaited = false;

  function keyName(event) {
    if (namedKeys[event.key]) return namedKeys[event.key];
    if (event.key.length === 1 && event.key >= ' ' && event.key <= '~') return event.key;
    return null;
  }

  function inEffect() {
    return vgashow.frames > 0 && !vgashow.waitingForKey && !vgashow.ended;
  }

  function queueKey(name) {
    if (vgashow.ended) return;
    startAudioOnce();
    keyQueue.push(name);
    // The show reads Esc between its effects: the one that runs plays to its end.
    if (name === 'esc' && inEffect()) setNotice('Esc taken: the show ends after this effect.');
  }

  // --- Full screen: the picture with its controls ---------------------------------------
  const stage = byId('stage');
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  }

  // --- Sound: a worklet plays what the program pushes, on the audio clock -----------------
  const audio = {
    wanted: false,
    rateHz: 48000,
    node: null,
    gain: null,
    // The context's time of the first pushed sample, and when the worklet played it.
    startTime: -1,
    firstPlayedTime: -1,
  };

  // A page opened from disk may load a worklet from a data: address, not from a blob: one.
  function workletUrl() {
    if (!embedded) return 'audio_worklet.js';
    return 'data:text/javascript;charset=utf-8,' + encodeURIComponent(embedded.worklet);
  }

  // Browsers start sound only from a user gesture: the first key, click or tap.
  function startAudioOnce() {
    if (!audio.wanted || vgashow.audioContext) return;
    let ctx;
    try {
      ctx = new AudioContext({ sampleRate: audio.rateHz, latencyHint: 'interactive' });
    } catch (error) {
      setNotice('No sound: this browser refused an audio output at ' + audio.rateHz + ' Hz (' +
        error.message + ')');
      audio.wanted = false;
      return;
    }
    vgashow.audioContext = ctx;
    ctx.audioWorklet.addModule(workletUrl()).then(() => {
      const node = new AudioWorkletNode(ctx, 'vgashow-sound', { outputChannelCount: [2] });
      node.port.onmessage = (message) => {
        if (message.data.firstPlayedTime !== undefined) {
          audio.firstPlayedTime = message.data.firstPlayedTime;
        } else {
          vgashow.audio = message.data;
        }
      };
      // Muting is heard at once, not after the sound already on its way.
      audio.gain = ctx.createGain();
      audio.gain.gain.value = vgashow.muted ? 0 : 1;
      node.connect(audio.gain).connect(ctx.destination);
      audio.node = node;
      return vgashow.paused ? null : ctx.resume();
    }).catch((error) => {
      setNotice('No sound: the audio worklet did not start (' + error.message + ')');
      audio.wanted = false;
    });
  }

  // --- Pause and volume, as in the window ------------------------------------------------
  // Drawn, not taken from a font: not every device has the symbols.
  const speaker = '<path d="M3 9v6h4l5 4V5L7 9z" fill="currentColor"/>';
  const icons = {
    pause: '<path d="M6 5h4v14H6zM14 5h4v14h-4z" fill="currentColor"/>',
    resume: '<path d="M7 4v16l13-8z" fill="currentColor"/>',
    sound: speaker + '<path d="M15.5 8.5a5 5 0 0 1 0 7M18 6a8.5 8.5 0 0 1 0 12"/>',
    muted: speaker + '<path d="M15 9l6 6M21 9l-6 6"/>',
    fullScreen: '<path d="M4 9V4h5M15 4h5v5M20 15v5h-5M9 20H4v-5"/>',
  };
  function setIcon(button, name) {
    button.innerHTML = '<svg viewBox="0 0 24 24" width="22" height="22" aria-hidden="true" ' +
      'fill="none" stroke="currentColor" stroke-width="2">' + icons[name] + '</svg>';
  }
  const pauseButton = byId('pause');
  const muteButton = byId('mute');
  const volumeSlider = byId('volume');

  function setPaused(paused) {
    if (vgashow.ended || paused === vgashow.paused) return;
    vgashow.paused = paused;
    const ctx = vgashow.audioContext;
    if (ctx && audio.node) (paused ? ctx.suspend() : ctx.resume()).catch(() => {});
    pauseButton.setAttribute('aria-label', paused ? 'Resume' : 'Pause');
    pauseButton.title = paused ? 'Resume (P)' : 'Pause (P)';
    setIcon(pauseButton, paused ? 'resume' : 'pause');
    setNotice(paused ? 'Paused: the show stands still. ' +
      (touchFirst ? 'Tap the picture, then Resume.' : 'P resumes.') : '');
    showControls();
    holdWakeLockWhilePlaying();
  }

  // --- A phone's screen stays on while the show plays --------------------------------------
  let wakeLock = null;
  let wakeLockAsked = false;
  function holdWakeLockWhilePlaying() {
    const playing = vgashow.frames > 0 && !vgashow.paused && !vgashow.ended &&
      vgashow.options && !vgashow.options.headless && document.visibilityState === 'visible';
    if (!playing) {
      // Let go at once: a resume that follows may not wait for the release to be told.
      if (wakeLock) wakeLock.release().catch(() => {});
      wakeLock = null;
      return;
    }
    if (wakeLock || wakeLockAsked) return;
    if (!('wakeLock' in navigator)) {
      vgashow.wakeLock = 'unavailable';
      return;
    }
    wakeLockAsked = true;
    navigator.wakeLock.request('screen').then((lock) => {
      wakeLockAsked = false;
      wakeLock = lock;
      vgashow.wakeLock = 'held';
      // The browser lets go of it too, when the tab is hidden.
      lock.addEventListener('release', () => {
        if (wakeLock === lock) wakeLock = null;
        if (!wakeLock) vgashow.wakeLock = 'released';
      });
      // The show may have paused or ended while it was asked for.
      holdWakeLockWhilePlaying();
    }, (error) => {
      // Refused (a battery saver, a policy): the show plays all the same.
      wakeLockAsked = false;
      vgashow.wakeLock = 'refused: ' + error.message;
    });
  }

  // A hidden tab's show waits for its visitor, and goes on when they come back.
  let pausedWhileHidden = false;
  document.addEventListener('visibilitychange', () => {
    if (vgashow.options && !vgashow.options.headless) {
      if (document.hidden && !vgashow.paused && inEffect()) {
        setPaused(true);
        pausedWhileHidden = true;
      } else if (!document.hidden && pausedWhileHidden) {
        pausedWhileHidden = false;
        setPaused(false);
      }
    }
    holdWakeLockWhilePlaying();
  });

  function showVolume() {
    muteButton.setAttribute('aria-label', vgashow.muted ? 'Unmute' : 'Mute');
    muteButton.title = vgashow.muted ? 'Unmute' : 'Mute';
    setIcon(muteButton, vgashow.muted ? 'muted' : 'sound');
    volumeSlider.value = String(vgashow.volume);
    volumeSlider.setAttribute('aria-valuetext', vgashow.volume + ' percent');
  }

  function rememberSound() {
    try {
      localStorage.setItem(kSoundKey, JSON.stringify({ volume: vgashow.volume, muted: vgashow.muted }));
    } catch (unkept) {
      // A browser that keeps nothing (a private window's limits): the choice lasts this visit.
    }
  }

  function rememberedSound() {
    try {
      const kept = JSON.parse(localStorage.getItem(kSoundKey));
      if (kept && Number.isInteger(kept.volume) && kept.volume >= 0 && kept.volume <= kMaxVolume &&
          typeof kept.muted === 'boolean') {
        return kept;
      }
    } catch (unreadable) {
      // Nothing kept, or not by this page: the defaults.
    }
    return null;
  }

  function setVolume(percent) {
    vgashow.volume = Math.max(0, Math.min(kMaxVolume, percent));
    setMuted(false);
    setNotice(`Volume ${vgashow.volume} %`);
  }

  function setMuted(muted) {
    vgashow.muted = muted;
    if (audio.gain) audio.gain.gain.value = muted ? 0 : 1;
    showVolume();
    rememberSound();
  }

  // --- The controls over the picture: shown on a tap or a mouse move, then they fade -------
  const controls = byId('controls');
  setIcon(pauseButton, 'pause');
  setIcon(muteButton, 'sound');
  setIcon(byId('full-screen'), 'fullScreen');
  const skipButton = byId('skip');
  let hideTimer = null;

  function showControls() {
    controls.classList.remove('hidden');
    skipButton.hidden = !inEffect();
    clearTimeout(hideTimer);
    hideTimer = setTimeout(hideControlsIfIdle, kControlsShownMs);
  }

  function hideControlsIfIdle() {
    if (vgashow.paused || controls.contains(document.activeElement)) {
      hideTimer = setTimeout(hideControlsIfIdle, kControlsShownMs);
      return;
    }
    controls.classList.add('hidden');
  }

  pauseButton.addEventListener('click', () => setPaused(!vgashow.paused));
  muteButton.addEventListener('click', () => setMuted(!vgashow.muted));
  volumeSlider.addEventListener('input', () => setVolume(Number(volumeSlider.value)));
  skipButton.addEventListener('click', () => {
    if (!vgashow.paused) queueKey('esc');
  });
  byId('full-screen').addEventListener('click', toggleFullScreen);
  // Some phones give full screen to videos only: no button that does nothing.
  byId('full-screen').hidden = !document.fullscreenEnabled;
  for (const id of ['about-button', 'about-line']) {
    byId(id).addEventListener('click', () => byId('about').showModal());
  }
  // The stream just played is the page's to play again: kept, or at the same address.
  byId('again').addEventListener('click', () => location.reload());
  controls.addEventListener('focusin', showControls);
  // Clicks on the controls are theirs, not the show's.
  for (const type of ['click', 'dblclick']) {
    controls.addEventListener(type, (event) => event.stopPropagation());
  }
  stage.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'mouse') showControls();
  });
  stage.addEventListener('pointerdown', showControls);

  window.addEventListener('keydown', (event) => {
    if (byId('about').open) return;
    // Enter and Space press the button (or follow the link) that has the focus, as a click.
    const pressable = event.target instanceof Element &&
      event.target.closest('button, a[href], input, select, textarea, summary');
    if (pressable && (event.key === ' ' || event.key === 'Enter')) return;
    // The slider's own keys move the slider.
    if (event.target === volumeSlider && !['Escape', 'F11', 'p', 'P'].includes(event.key)) return;
    if (event.key === 'F11') {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.key === 'p' || event.key === 'P' || event.key === 'Pause') {
      event.preventDefault();
      setPaused(!vgashow.paused);
      return;
    }
    if (event.key === '+' || event.key === '=' || event.key === '-') {
      event.preventDefault();
      setVolume(vgashow.volume + (event.key === '-' ? -kVolumeStep : kVolumeStep));
      return;
    }
    if (vgashow.paused) return;
    const name = keyName(event);
    if (name === null) return;
    event.preventDefault();
    queueKey(name);
  });
  // A click starts the show from its credits page; during an effect it only shows the
  // controls, since the show would take it as a key before a later Esc.
  canvas.addEventListener('click', () => {
    if (!vgashow.paused && !inEffect()) queueKey('space');
  });
  // A touch screen has its button: two quick taps there are taps, not full screen.
  if (!touchFirst) canvas.addEventListener('dblclick', toggleFullScreen);

  // --- Pictures, each shown when its sound reaches the output ----------------------------
  const pictures = [];
  let freePictures = [];
  let pictureSize = '';
  let drawScheduled = false;

  // Shown smaller than its pixels (the text screen on a phone), the nearest pixel would drop
  // whole strokes of the letters: the picture is then smoothed instead.
  function chooseScaling() {
    const shrunk = canvas.clientWidth * window.devicePixelRatio < canvas.width;
    canvas.classList.toggle('smooth', shrunk);
  }
  new ResizeObserver(chooseScaling).observe(canvas);

  function drawPicture(picture) {
    if (canvas.width !== picture.width || canvas.height !== picture.height) {
      canvas.width = picture.width;
      canvas.height = picture.height;
      chooseScaling();
    }
    context2d.putImageData(picture, 0, 0);
  }

  function pictureFor(rgba, width, height) {
    const size = width + 'x' + height;
    if (size !== pictureSize) {
      pictureSize = size;
      freePictures = [];
    }
    const picture = freePictures.pop() || new ImageData(width, height);
    picture.data.set(rgba);
    return picture;
  }

  function release(picture) {
    if (picture.width + 'x' + picture.height === pictureSize) freePictures.push(picture);
  }

  // When sample `position` (counted from the first pushed) reaches the output, on the page's
  // clock; null while that is not known.
  function outputTimeOf(position) {
    const ctx = vgashow.audioContext;
    if (!ctx || audio.firstPlayedTime < 0 || ctx.state !== 'running') return null;
    const stamp = ctx.getOutputTimestamp();
    if (!stamp.performanceTime) return null;
    const contextTime = audio.firstPlayedTime + position / ctx.sampleRate;
    return stamp.performanceTime + (contextTime - stamp.contextTime) * 1000;
  }

  function record(list, value) {
    if (list.length >= kSyncSamples) list.shift();
    list.push(value);
  }

  // Half an animation frame early is nearer than half late.
  const kHalfAnimationFrameMs = 8;

  function drawDuePictures(now) {
    drawScheduled = false;
    if (vgashow.paused) {
      if (pictures.length) scheduleDraw();
      return;
    }
    let due = null;
    while (pictures.length) {
      const outputAt = outputTimeOf(pictures[0].position);
      if (outputAt !== null && outputAt > now + kHalfAnimationFrameMs) break;
      if (due) release(due.picture);
      due = pictures.shift();
      due.outputAt = outputAt;
    }
    if (due) {
      drawPicture(due.picture);
      release(due.picture);
      if (due.outputAt !== null) {
        record(vgashow.sync.offsets, now - due.outputAt);
        record(vgashow.sync.waits, now - due.madeAt);
      }
    }
    if (pictures.length) scheduleDraw();
  }

  function scheduleDraw() {
    if (drawScheduled) return;
    drawScheduled = true;
    requestAnimationFrame(drawDuePictures);
  }

  function flushPictures() {
    const last = pictures.pop();
    for (const each of pictures) release(each.picture);
    pictures.length = 0;
    if (last) {
      drawPicture(last.picture);
      release(last.picture);
    }
  }

  // --- The end: out of full screen, the last text screen, and a way to play again --------
  function showEnd() {
    flushPictures();
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    controls.classList.add('hidden');
    byId('end').hidden = false;
    byId('keys').textContent = '';
    if (!noticeText.textContent.startsWith('The media')) setNotice('');
    byId('again').focus();
    holdWakeLockWhilePlaying();
  }

  // --- What the program calls ------------------------------------------------------------
  window.vgashowPage = {
    query: () => location.search,
    setOptions(options) {
      vgashow.startedAt = performance.now();
      vgashow.options = options;
      audio.wanted = options.sound && !options.headless;
      audio.rateHz = options.rate;
      // The address's volume= is asked for now; otherwise the visitor's last choice holds.
      const kept = rememberedSound();
      vgashow.volume = kept && !/(^|&)volume=/.test(location.search.slice(1)) ? kept.volume
        : options.volume;
      if (kept) vgashow.muted = kept.muted;
      showVolume();
      // A key typed while the page loaded starts the sound as soon as the program can take it.
      if (keyQueue.length) startAudioOnce();
    },
    notice: (line) => setNotice(line, line.startsWith('The media (') ? streamFallback : null),
    queryProblem(line, queryWithoutFault) {
      setNotice(line, { label: 'Play the show without it',
                        href: location.pathname + queryWithoutFault });
    },
    // The show's name from its stream (checked there: UTF-8, no controls), set as text only.
    showName(name) {
      document.title = name;
      byId('about-line').textContent = 'About ' + name;
      byId('about-title').textContent = name;
    },
    // `position`: the sound sample this picture goes with, or -1 to show it now.
    present(rgba, width, height, textRefresh, position) {
      vgashow.textRefresh = textRefresh;
      const picture = pictureFor(rgba, width, height);
      if (position < 0 || audio.firstPlayedTime < 0) {
        flushPictures();
        drawPicture(picture);
        release(picture);
        return;
      }
      if (pictures.length >= kQueuedPictures) {
        const oldest = pictures.shift();
        drawPicture(oldest.picture);
        release(oldest.picture);
      }
      pictures.push({ picture, position, madeAt: performance.now(), outputAt: null });
      scheduleDraw();
    },
    frameCompleted(count) {
      vgashow.frames = count;
      if (skipButton.hidden === inEffect()) skipButton.hidden = !inEffect();
      if (!wakeLock && !wakeLockAsked && vgashow.wakeLock === 'none') holdWakeLockWhilePlaying();
    },
    setWaitingForKey(waiting) {
      vgashow.waitingForKey = waiting;
      if (waiting) programHasWaited = true;
    },
    takeKey: () => (programHasWaited && keyQueue.length ? keyQueue.shift() : null),
    paused: () => vgashow.paused,
    volume: () => vgashow.volume,
    // Frames the audio output has played since the program's first push, or -1 before the
    // sound runs.
    audioFramesPlayed() {
      const ctx = vgashow.audioContext;
      if (!audio.wanted || !ctx) return -1;
      if (!audio.node || ctx.state !== 'running') return -2;
      if (audio.startTime < 0) return 0;
      return Math.floor((ctx.currentTime - audio.startTime) * ctx.sampleRate);
    },
    pushAudio(samples) {
      if (!audio.node) return;
      if (audio.startTime < 0) audio.startTime = vgashow.audioContext.currentTime;
      audio.node.port.postMessage(samples, [samples.buffer]);
    },
    ended() {
      vgashow.endedAt = performance.now();
      vgashow.ended = true;
      vgashow.waitingForKey = false;
      if (vgashow.paused) setPaused(false);
      if (!vgashow.options || !vgashow.options.headless) showEnd();
      else byId('end').hidden = false;
      console.log('done');
    },
  };

  // --- Which stream: ?data=ADDRESS on this site, one dropped or chosen, or the page's own ----
  // The page fetches ?data itself, before the program starts; the program checks the query.
  const queryParts = location.search.slice(1).split('&').filter((part) => part !== '');
  const isDataPart = (part) => part === 'data' || part.startsWith('data=');
  const dataPart = queryParts.find(isDataPart);
  const dataAddress = dataPart ? decodeURIComponent(dataPart.slice(5).replace(/\+/g, ' ')) : '';
  const restOfQuery = queryParts.filter((part) => !isDataPart(part));
  const addressWithoutData =
    location.pathname + (restOfQuery.length ? '?' + restOfQuery.join('&') : '');
  // What a line about a bad stream offers instead.
  let streamFallback = null;

  // Every stream begins with its song's mark; other files are named by what they are.
  const kKinds = [
    [[0x89, 0x50, 0x4e, 0x47], 'a PNG picture'], [[0xff, 0xd8, 0xff], 'a JPEG picture'],
    [[0x47, 0x49, 0x46, 0x38], 'a GIF picture'], [[0x4d, 0x54, 0x68, 0x64], 'a MIDI file'],
    [[0x50, 0x4b, 0x03, 0x04], 'a ZIP archive'], [[0x1f, 0x8b], 'a gzip archive'],
    [[0x25, 0x50, 0x44, 0x46], 'a PDF document'], [[0x7f, 0x45, 0x4c, 0x46], 'a program'],
    [[0x4f, 0x67, 0x67, 0x53], 'an Ogg sound'], [[0x49, 0x44, 0x33], 'an MP3 sound'],
  ];
  const kStreamMark = [0x46, 0x4d, 0x39, 0x40];
  const beginsWith = (bytes, mark) => mark.every((byte, i) => bytes[i] === byte);
  function whyNotAStream(name, bytes) {
    if (beginsWith(bytes, kStreamMark)) return null;
    const shown = shownName(name);
    if (bytes.length === 0) return `${shown} is empty, not a vgashow stream`;
    for (const [mark, kind] of kKinds) {
      if (beginsWith(bytes, mark)) return `${shown} is ${kind}, not a vgashow stream`;
    }
    const head = String.fromCharCode(...bytes.subarray(0, 12));
    if (/^RIFF....WAVE/s.test(head)) return `${shown} is a WAV sound, not a vgashow stream`;
    if (/^RIFF....WEBP/s.test(head)) return `${shown} is a WebP picture, not a vgashow stream`;
    if (/^\s*</.test(head)) return `${shown} is a web page or other markup, not a vgashow stream`;
    return `${shown} is not a vgashow stream: it does not begin as one (vgashow-make writes them)`;
  }

  function openChosenStreams() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('vgashow', 1);
      request.onupgradeneeded = () => request.result.createObjectStore(kChosenStreams);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  async function withChosenStreams(mode, act) {
    const db = await openChosenStreams();
    try {
      return await new Promise((resolve, reject) => {
        const transaction = db.transaction(kChosenStreams, mode);
        const request = act(transaction.objectStore(kChosenStreams));
        transaction.oncomplete = () => resolve(request.result);
        transaction.onerror = transaction.onabort = () => reject(transaction.error);
      });
    } finally {
      db.close();
    }
  }

  const keepChosenStream = (name, bytes) =>
    withChosenStreams('readwrite', (store) => store.put({ name, bytes }, kChosenStreamKey));
  const forgetChosenStream = () =>
    withChosenStreams('readwrite', (store) => store.delete(kChosenStreamKey)).catch(() => {});
  const keptChosenStream = () =>
    withChosenStreams('readonly', (store) => store.get(kChosenStreamKey)).catch(() => null);

  // A chosen stream plays from the page's address without ?data, and again after a reload
  // until another is chosen; a file that is not a stream is not kept.
  function chooseStream(file) {
    file.arrayBuffer().then((buffer) => {
      const bytes = new Uint8Array(buffer);
      const why = whyNotAStream(file.name, bytes);
      if (why) {
        setNotice(why + '.', { label: 'Play the show', href: location.href });
        return;
      }
      keepChosenStream(file.name, bytes).then(() => {
        if (dataPart) location.assign(addressWithoutData);
        else location.reload();
      }, (error) => setNotice(`${shownName(file.name)} (${bytes.length} bytes) cannot be ` +
        `played here: this browser would not keep it (${error && error.message}).`));
    }, (error) => setNotice(`${shownName(file.name)} could not be read (${error.message}).`));
  }
  document.addEventListener('dragover', (event) => {
    if (event.dataTransfer.types.includes('Files')) event.preventDefault();
  });
  document.addEventListener('drop', (event) => {
    const file = event.dataTransfer.files[0];
    if (!file) return;
    event.preventDefault();
    chooseStream(file);
  });
  const chooser = document.createElement('input');
  chooser.type = 'file';
  chooser.accept = '.bin,application/octet-stream';
  chooser.hidden = true;
  chooser.addEventListener('change', () => { if (chooser.files[0]) chooseStream(chooser.files[0]); });
  const chooseButton = document.createElement('button');
  chooseButton.type = 'button';
  chooseButton.className = 'quiet';
  chooseButton.textContent = 'Play a stream of your own';
  chooseButton.title = 'A stream made by vgashow-make (or drop it on the page)';
  chooseButton.addEventListener('click', () => chooser.click());
  const ownShowButton = document.createElement('button');
  ownShowButton.type = 'button';
  ownShowButton.className = 'quiet';
  ownShowButton.textContent = 'Play the page\'s own show';
  ownShowButton.title = 'Forget the stream you chose';
  ownShowButton.hidden = true;
  ownShowButton.addEventListener('click', () => forgetChosenStream().then(() => location.reload()));
  byId('about-line').after(' ', chooseButton, chooser, ' ', ownShowButton);

  // --- The stream, then the program ------------------------------------------------------
  function startProgram(stream, streamName, streamProblem) {
    window.Module = {
      canvas,
      arguments: [],
      streamName,
      print: (line) => console.log(line),
      printErr: (line) => {
        console.error(line);
        if (line.startsWith('vgashow: ')) setNotice(line.slice(9));
      },
      // A program that stopped before its show (a bad query) leaves no help line promising one.
      onExit: () => {
        if (vgashow.ended) return;
        byId('keys').textContent = '';
        controls.hidden = true;
      },
      preRun: [() => {
        const FS = window.Module.FS;
        FS.writeFile(kDataPath, stream || new Uint8Array(0));
        if (streamProblem) window.Module.streamProblem = streamProblem;
      }],
    };
    const script = document.createElement('script');
    script.src = embedded
      ? URL.createObjectURL(new Blob([embedded.program], { type: 'text/javascript' }))
      : 'vgashow.js';
    script.onerror = () => setNotice('The program (vgashow.js) did not load; reload the page.',
      { label: 'Reload', href: location.href });
    document.body.appendChild(script);
  }

  // Nothing runs for a file that is not a stream: the line says what it is.
  function refuseOrStart(stream, streamName) {
    const why = whyNotAStream(streamName, stream);
    if (!why) {
      startProgram(stream, streamName, '');
      return;
    }
    setNotice(why + '.', streamFallback);
    byId('keys').textContent = '';
    controls.hidden = true;
  }

  function bytesOf(base64) {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  async function chooseAndStart() {
    if (dataAddress) {
      vgashow.streamSource = 'address';
      streamFallback = { label: 'Play the show without it', href: addressWithoutData };
      const name = shownName(dataAddress);
      if (new URL(dataAddress, location.href).origin !== location.origin) {
        startProgram(null, name, `?data=${name} is not on this site; the page plays streams ` +
          'from its own site only');
        return;
      }
      fetch(dataAddress)
        .then((response) => {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          return response.arrayBuffer();
        })
        .then((bytes) => refuseOrStart(new Uint8Array(bytes), name),
          (error) => startProgram(null, name, error.message));
      return;
    }
    const chosen = typeof indexedDB === 'undefined' ? null : await keptChosenStream();
    if (chosen) {
      vgashow.streamSource = 'chosen';
      ownShowButton.hidden = false;
      streamFallback = { label: 'Play the page\'s own show', href: location.href,
                         before: forgetChosenStream };
      startProgram(chosen.bytes, shownName(chosen.name), '');
    } else if (embedded) {
      vgashow.streamSource = 'embedded';
      startProgram(bytesOf(embedded.stream), kStreamFile, '');
    } else if (location.protocol === 'file:') {
      // A browser lets a page opened from disk fetch none of the files beside it.
      setNotice('Opened from disk, this page cannot play: the browser lets it load none of the ' +
        `files beside it. Open ${kOneFileName}, the show in one file, or serve this folder.`,
      { label: 'Open ' + kOneFileName, href: kOneFileName + location.search });
    } else {
      vgashow.streamSource = 'built-in';
      streamFallback = { label: 'Try again', href: location.href };
      if ('serviceWorker' in navigator) {
        // Once visited, the folder plays offline too.
        navigator.serviceWorker.register('service_worker.js').catch(() => {});
      }
      fetch(kStreamFile)
        .then((response) => {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          return response.arrayBuffer();
        })
        .then((bytes) => startProgram(new Uint8Array(bytes), kStreamFile, ''),
          (error) => startProgram(null, kStreamFile, error.message));
    }
  }
  chooseAndStart();
})();
