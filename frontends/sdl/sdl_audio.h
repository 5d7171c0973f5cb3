// The sound card's output: an SDL audio device whose callback pulls the machine's sound, and
// with it the machine clock and its timer interrupts.
#pragma once

#include <SDL2/SDL_audio.h>

#include <cstdint>

#include "pc/machine.h"

namespace frontends {

class SdlAudio {
 public:
  // Plays the sound of `machine`.
  explicit SdlAudio(pc::Machine& machine) : machine_(machine) {}
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  ~SdlAudio() { Close(); }

  // Opens a stereo 16-bit device at `rate_hz`, paused. False, with one line on stderr, when
  // there is none.
  bool Open(uint32_t rate_hz);
  void Start();
  // A paused device plays silence and pulls nothing, so the machine's clock stands still.
  void Pause(bool paused);
  // Stops the callback and waits for a running one to finish. Safe to call again.
  void Close();

 private:
  pc::Machine& machine_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace frontends
