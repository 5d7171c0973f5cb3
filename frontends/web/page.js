// The page around the program: the canvas, keys, full screen, the sound's way to Web Audio, and
// the media stream fetched before the program starts. The program itself (vgashow.js, .wasm)
// reads the query, runs the show and calls the functions of window.vgashowPage.
'use strict';

(() => {
  const canvas = document.getElementById('screen');
  const context2d = canvas.getContext('2d', { alpha: false });
  const noticeText = document.getElementById('notice-text');
  const againButton = document.getElementById('again');
  const kStreamFile = 'stream.bin';
  const kDataPath = '/vgashow.dat';

  // What tests and curious people can look at.
  const vgashow = {
    frames: 0,
    audioContext: null,
    options: null,
    waitingForKey: false,
    textRefresh: -1,
    ended: false,
    // The page's clock when the program started and when the show ended.
    startedAt: null,
    endedAt: null,
    audio: { framesPlayed: 0, loudFrames: 0, underruns: 0 },
  };
  window.vgashow = vgashow;

  // Keys as the key script names them; anything else printable goes as its character.
  const namedKeys = {
    Escape: 'esc', ' ': 'space', Enter: 'enter', ArrowUp: 'up', ArrowDown: 'down',
    ArrowLeft: 'left', ArrowRight: 'right',
  };
  for (let n = 1; n <= 12; ++n) namedKeys['F' + n] = 'f' + n;
  const keyQueue = [];

  function keyName(event) {
    if (namedKeys[event.key]) return namedKeys[event.key];
    if (event.key.length === 1 && event.key >= ' ' && event.key <= '~') return event.key;
    return null;
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (canvas.requestFullscreen) {
      canvas.requestFullscreen().catch(() => {});
    }
  }

  // --- Sound: a worklet plays what the program pushes, on the audio clock -----------------
  const audio = {
    wanted: false,
    rateHz: 48000,
    node: null,
    startTime: -1,
  };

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
    ctx.audioWorklet.addModule('audio_worklet.js').then(() => {
      const node = new AudioWorkletNode(ctx, 'vgashow-sound', { outputChannelCount: [2] });
      node.port.onmessage = (message) => { vgashow.audio = message.data; };
      node.connect(ctx.destination);
      audio.node = node;
      return ctx.resume();
    }).catch((error) => {
      setNotice('No sound: the audio worklet did not start (' + error.message + ')');
      audio.wanted = false;
    });
  }

  function queueKey(name) {
    startAudioOnce();
    keyQueue.push(name);
  }

  window.addEventListener('keydown', (event) => {
    if (event.key === 'F11') {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    const name = keyName(event);
    if (name === null) return;
    event.preventDefault();
    queueKey(name);
  });
  canvas.addEventListener('click', () => queueKey('space'));
  canvas.addEventListener('dblclick', toggleFullScreen);
  againButton.addEventListener('click', () => location.reload());

  function setNotice(line) {
    noticeText.textContent = line;
    console.log('notice ' + line);
  }

  // --- What the program calls ------------------------------------------------------------
  let imageData = null;
  window.vgashowPage = {
    query: () => location.search,
    setOptions(options) {
      vgashow.startedAt = performance.now();
      vgashow.options = options;
      audio.wanted = options.sound && !options.headless;
      audio.rateHz = options.rate;
    },
    notice: setNotice,
    present(rgba, width, height, textRefresh) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        imageData = null;
      }
      if (!imageData) imageData = context2d.createImageData(width, height);
      imageData.data.set(rgba);
      context2d.putImageData(imageData, 0, 0);
      vgashow.textRefresh = textRefresh;
    },
    frameCompleted(count) { vgashow.frames = count; },
    setWaitingForKey(waiting) { vgashow.waitingForKey = waiting; },
    takeKey: () => (keyQueue.length ? keyQueue.shift() : null),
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
      againButton.style.display = 'inline';
      console.log('done');
    },
  };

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
      preRun: [() => {
        const FS = window.Module.FS;
        FS.writeFile(kDataPath, stream || new Uint8Array(0));
        if (streamProblem) window.Module.streamProblem = streamProblem;
      }],
    };
    const script = document.createElement('script');
    script.src = 'vgashow.js';
    script.onerror = () => setNotice('The program (vgashow.js) did not load; reload the page');
    document.body.appendChild(script);
  }

  fetch(kStreamFile)
    .then((response) => {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    })
    .then((bytes) => startProgram(new Uint8Array(bytes), ''),
      (error) => startProgram(null, error.message));
})();
