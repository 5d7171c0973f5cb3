#include "capture/wav_recording.h"

#include "capture/recording_failure.h"
#include "capture/wav_writer.h"
#include "pc/hooks.h"
#include "pc/machine_lock.h"

namespace capture {

namespace {

WavWriter wav;
bool failed = false;

// Closes the file; the line that says what failed and what is kept, or empty.
std::string CloseWav() {
  const std::string path = wav.path();
  if (wav.Close()) return {};
  return "cannot write the sound file " + path + ": " + wav.Failure() +
         WhatIsKept(wav.SecondsStored(), "WAV");
}

void TakeSound(const int16_t* interleaved_stereo, uint32_t frames) {
  if (failed || wav.Append(interleaved_stereo, frames)) return;
  failed = true;
  EndRunForFailedRecording(CloseWav());
}

void FinishWav(bool& finished) {
  if (!failed && wav.is_open()) {
    const std::string line = CloseWav();
    failed = !line.empty();
    if (failed) EndRunForFailedRecording(line);
  }
  if (failed) finished = false;
}

}  // namespace

bool StartWavRecording(const std::string& path, uint32_t rate_hz, std::string& error) {
  failed = false;
  if (!wav.Open(path, rate_hz)) {
    error = "cannot write the sound file " + path + ": " + wav.Failure();
    wav.Close();
    return false;
  }
  pc::MachineLock lock;
  pc::Hooks().sound_rendered.Listen(TakeSound);
  pc::Hooks().shutting_down.Listen(FinishWav);
  return true;
}

}  // namespace capture
