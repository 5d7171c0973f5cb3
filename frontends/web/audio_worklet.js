// Plays the program's sound: interleaved 16-bit stereo chunks, in order, on the audio clock.
// The program keeps a little ahead of this clock. When it falls behind (a busy tab), the
// output is silent for that moment and as much of the late sound is skipped, so that sound and
// clock stay together.
'use strict';

const kReportEveryQuanta = 16;

class VgashowSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];
    this.offset = 0;
    this.owedFrames = 0;
    this.quanta = 0;
    this.report = { framesPlayed: 0, loudFrames: 0, underruns: 0 };
    this.startReported = false;
    this.port.onmessage = (message) => this.chunks.push(message.data);
  }

  skipOwed() {
    while (this.owedFrames > 0 && this.chunks.length) {
      const left = (this.chunks[0].length - this.offset) / 2;
      const skipped = Math.min(left, this.owedFrames);
      this.offset += 2 * skipped;
      this.owedFrames -= skipped;
      if (this.offset >= this.chunks[0].length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    this.skipOwed();
    // The page shows each picture when its sound plays: it counts from this moment.
    if (!this.startReported && this.chunks.length) {
      this.startReported = true;
      this.port.postMessage({ firstPlayedTime: currentTime });
    }
    let i = 0;
    while (i < left.length && this.chunks.length) {
      const chunk = this.chunks[0];
      for (; i < left.length && this.offset < chunk.length; ++i, this.offset += 2) {
        left[i] = chunk[this.offset] / 32768;
        right[i] = chunk[this.offset + 1] / 32768;
        if (chunk[this.offset] !== 0 || chunk[this.offset + 1] !== 0) ++this.report.loudFrames;
      }
      if (this.offset >= chunk.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    this.report.framesPlayed += i;
    if (i < left.length) {
      left.fill(0, i);
      right.fill(0, i);
      if (this.report.framesPlayed > 0) {
        this.owedFrames += left.length - i;
        ++this.report.underruns;
      }
    }
    if (++this.quanta % kReportEveryQuanta === 0) this.port.postMessage({ ...this.report });
    return true;
  }
}

registerProcessor('vgashow-sound', VgashowSound);
