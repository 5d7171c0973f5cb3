/*
 * Appends each rendered block of sound to a WAV file and closes it at shutdown, both from hook
 * listeners that share failed_, so that the first failure ends the run and is reported once.
 */
#include "capture/wav_recording.h"

#include "capture/recording_failure.h"

namespace capture {

std::unique_ptr<WavRecording> WavRecording::Start(pc::MachineHooks& hooks, const std::string& path,
                                                  uint32_t rate_hz, std::string& error) {
  // The listeners are attached before the file is open; until it is, Take and Finish leave it
  // alone.
  std::unique_ptr<WavRecording> recording(new WavRecording(hooks));
  if (!recording->wav_.Open(path, rate_hz)) {
    error = "cannot write the sound file " + path + ": " + recording->wav_.Failure();
    recording->wav_.Close();
    return nullptr;
  }
  return recording;
}

WavRecording::WavRecording(pc::MachineHooks& hooks)
    : sound_listener_(hooks.sound_rendered,
                      [this](const int16_t* interleaved_stereo, uint32_t frames, uint32_t) {
                        Take(interleaved_stereo, frames);
                      }),
      shutdown_listener_(hooks.shutting_down,
                         [this](pc::Cycles, bool& finished) { Finish(finished); }) {}

// Closes the file; the line that says what failed and what is kept, or empty.
std::string WavRecording::Close() {
  // Both are read before wav_.Close(), so the message describes the file as it was while open.
  const std::string path = wav_.path();
  const bool file = wav_.seekable();
  if (wav_.Close()) return {};
  return "cannot write the sound file " + path + ": " + wav_.Failure() +
         WhatIsKept(wav_.SecondsStored(), "WAV", file);
}

void WavRecording::Take(const int16_t* interleaved_stereo, uint32_t frames) {
  if (failed_ || !wav_.is_open() || wav_.Append(interleaved_stereo, frames)) return;
  // Set before the run is ended, so that a later Take or Finish does not close and report again.
  failed_ = true;
  EndRunForFailedRecording(Close());
}

void WavRecording::Finish(bool& finished) {
  if (!failed_ && wav_.is_open()) {
    const std::string line = Close();
    failed_ = !line.empty();
    if (failed_) EndRunForFailedRecording(line);
  }
  // Holds for an earlier failure in Take too, when the file is already closed.
  if (failed_) finished = false;
}

}  // namespace capture
