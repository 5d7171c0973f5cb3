// The machine's clocks in the window: the audio device moves them when it plays the sound,
// otherwise the wall clock, as the main flow reports it.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "frontends/sdl/sdl_audio.h"
#include "pc/machine.h"
#include "pc/machine_time.h"

namespace frontends {

class WindowClock {
 public:
  // The clocks of `machine`.
  explicit WindowClock(pc::Machine& machine) : machine_(machine), audio_(machine) {}

  bool started() const { return mode_ != Mode::kNotStarted; }
  // Opens the audio device at `sound_rate_hz` when the machine's sound is to be pulled by one.
  void Start(uint32_t sound_rate_hz, bool sound_pulled_by_device);
  // The main flow's clock, and the sound when no device pulls it, `elapsed` after the start.
  void Drive(std::chrono::nanoseconds elapsed);
  // A paused device plays silence and pulls nothing, so the machine's clock stands still.
  void Pause(bool paused) { audio_.Pause(paused); }
  // Stops the audio device, after which no interrupt runs on its thread.
  void Stop();

 private:
  static constexpr uint32_t kScratchFrames = 1024;

  enum class Mode {
    kNotStarted,
    // The audio callback pulls the sound, and with it the clock and the timer interrupts.
    kAudioDevice,
    // No audio device although the machine expects one: the sound is pulled here and dropped.
    kWallClockPullingSound,
    // The machine's sound follows the main flow's clock.
    kWallClock,
    // Left: nothing moves the clock any more.
    kStopped,
  };

  pc::Machine& machine_;
  SdlAudio audio_;
  Mode mode_ = Mode::kNotStarted;
  pc::Cycles machine_origin_ = 0;
  uint32_t sound_rate_hz_ = 0;
  uint64_t sound_frames_pulled_ = 0;
  std::array<int16_t, kScratchFrames * 2> scratch_sound_{};
};

}  // namespace frontends
