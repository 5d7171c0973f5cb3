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
  // A stream dropped on the page or chosen with its button, kept over the reload that plays it.
  const kChosenStreamKey = 'vgashow-chosen-stream';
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

  function setNotice(line) {
    noticeText.textContent = line;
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
  }

  function showVolume() {
    muteButton.setAttribute('aria-label', vgashow.muted ? 'Unmute' : 'Mute');
    muteButton.title = vgashow.muted ? 'Unmute' : 'Mute';
    setIcon(muteButton, vgashow.muted ? 'muted' : 'sound');
    volumeSlider.value = String(vgashow.volume);
    volumeSlider.setAttribute('aria-valuetext', vgashow.volume + ' percent');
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
  byId('again').addEventListener('click', () => location.reload());
  controls.addEventListener('focusin', showControls);
  // Clicks on the controls are theirs, not the show's, and so are the keys that press a button.
  for (const type of ['click', 'dblclick']) {
    controls.addEventListener(type, (event) => event.stopPropagation());
  }
  controls.addEventListener('keydown', (event) => {
    if (event.key === ' ' || event.key === 'Enter') event.stopPropagation();
  });
  stage.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'mouse') showControls();
  });
  stage.addEventListener('pointerdown', showControls);

  window.addEventListener('keydown', (event) => {
    if (byId('about').open) return;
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
  canvas.addEventListener('click', () => {
    if (!vgashow.paused) queueKey('space');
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
  }

  // --- What the program calls ------------------------------------------------------------
  window.vgashowPage = {
    query: () => programQuery,
    setOptions(options) {
      vgashow.startedAt = performance.now();
      vgashow.options = options;
      audio.wanted = options.sound && !options.headless;
      audio.rateHz = options.rate;
      vgashow.volume = options.volume;
      showVolume();
      // A key typed while the page loaded starts the sound as soon as the program can take it.
      if (keyQueue.length) startAudioOnce();
    },
    notice: setNotice,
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

  // --- Which stream: ?data=ADDRESS on this site, or one dropped or chosen -----------------
  // The page reads ?data itself, before the program starts; the program reads the rest.
  const queryParts = location.search.slice(1).split('&').filter((part) => part !== '');
  const dataPart = queryParts.find((part) => part.startsWith('data='));
  const dataAddress = dataPart ? decodeURIComponent(dataPart.slice(5).replace(/\+/g, ' ')) : '';
  const rest = queryParts.filter((part) => part !== dataPart);
  const programQuery = dataPart ? (rest.length ? '?' + rest.join('&') : '') : location.search;

  function chooseStream(file) {
    file.arrayBuffer().then((buffer) => {
      const bytes = new Uint8Array(buffer);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      try {
        sessionStorage.setItem(kChosenStreamKey, btoa(text));
      } catch (error) {
        setNotice(`${file.name} (${bytes.length} bytes) is too large to play here`);
        return;
      }
      location.reload();
    });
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
  byId('about-line').after(' ', chooseButton, chooser);

  function takeChosenStream() {
    const chosen = sessionStorage.getItem(kChosenStreamKey);
    if (chosen === null) return null;
    sessionStorage.removeItem(kChosenStreamKey);
    return bytesOf(chosen);
  }

  // --- The stream, then the program ------------------------------------------------------
  function startProgram(stream, streamProblem) {
    window.Module = {
      canvas,
      arguments: [],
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
    script.onerror = () => setNotice('The program (vgashow.js) did not load; reload the page');
    document.body.appendChild(script);
  }

  function bytesOf(base64) {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  const chosenStream = takeChosenStream();
  if (chosenStream) {
    startProgram(chosenStream, '');
  } else if (embedded) {
    startProgram(bytesOf(embedded.stream), '');
  } else if (dataAddress && new URL(dataAddress, location.href).origin !== location.origin) {
    startProgram(null, `?data=${dataAddress} is not on this site; the page plays streams from ` +
      'its own site only');
  } else if (location.protocol === 'file:') {
    // A browser lets a page opened from disk fetch none of the files beside it.
    setNotice('Opened from disk, this page cannot play: the browser lets it load none of the ' +
      `files beside it. Open ${kOneFileName}, the show in one file, or serve this folder.`);
    const link = document.createElement('a');
    link.href = kOneFileName + location.search;
    link.textContent = ' Open ' + kOneFileName;
    link.style.color = '#9cf';
    noticeText.after(link);
  } else {
    if ('serviceWorker' in navigator) {
      // Once visited, the folder plays offline too.
      navigator.serviceWorker.register('service_worker.js').catch(() => {});
    }
    fetch(dataAddress || kStreamFile)
      .then((response) => {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
      })
      .then((bytes) => startProgram(new Uint8Array(bytes), ''),
        (error) => startProgram(null, error.message));
  }
})();
