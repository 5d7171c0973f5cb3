/*
 * Turns the time elapsed since the start into absolute targets for the machine's clock and, when
 * the audio device could not be opened, for sound frames too. Start picks the mode that Drive and
 * Stop then act on.
 */
#include "frontends/sdl/window_clock.h"

#include <algorithm>

namespace frontends {

namespace {

constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;

// Whole units of a `rate_hz` clock in `elapsed`, without overflow for days.
uint64_t ScaledToRate(std::chrono::nanoseconds elapsed, uint64_t rate_hz) {
  const auto count = static_cast<uint64_t>(elapsed.count());
  // Whole seconds and the remainder are scaled apart to keep the products small: 1.5 s at 44100 Hz
  // gives 44100 + 22050 = 66150.
  return count / kNanosecondsPerSecond * rate_hz +
         count % kNanosecondsPerSecond * rate_hz / kNanosecondsPerSecond;
}

}  // namespace

void WindowClock::Start(uint32_t sound_rate_hz, bool sound_pulled_by_device) {
  // Read before the device starts, since its callback moves this clock.
  machine_origin_ = machine_.Now();
  sound_rate_hz_ = sound_rate_hz;
  if (!sound_pulled_by_device) {
    mode_ = Mode::kWallClock;
  } else if (audio_.Open(sound_rate_hz)) {
    audio_.Start();
    mode_ = Mode::kAudioDevice;
  } else {
    mode_ = Mode::kWallClockPullingSound;
  }
}

void WindowClock::Drive(std::chrono::nanoseconds elapsed) {
  if (mode_ == Mode::kNotStarted || mode_ == Mode::kStopped) return;
  machine_.RunUntil(machine_origin_ + ScaledToRate(elapsed, pc::kTimerInputHz));
  if (mode_ != Mode::kWallClockPullingSound) return;
  const uint64_t due = ScaledToRate(elapsed, sound_rate_hz_);
  // The scratch buffer bounds each pull: 2500 frames due go as 1024, 1024 and 452.
  while (sound_frames_pulled_ < due) {
    const auto frames =
        static_cast<uint32_t>(std::min<uint64_t>(due - sound_frames_pulled_, kScratchFrames));
    machine_.PullSound(scratch_sound_.data(), frames);
    sound_frames_pulled_ += frames;
  }
}

void WindowClock::Stop() {
  audio_.Close();
  if (mode_ == Mode::kAudioDevice) mode_ = Mode::kStopped;
}

}  // namespace frontends
