/*
 * Fills an audio device's buffer by running the machine just as far as needed. Queued frames go
 * first; when they run short, the ticks and then the renderer move on by 256 emulator samples and
 * the queue is tried again.
 */
#include "pc/sound.h"

#include <cstring>

#include "pc/internal/machine_clocks.h"
#include "pc/internal/timed_devices.h"
#include "pc/machine_lock.h"

namespace pc {

namespace {

// What an audio device has taken so far, to move the clock of a machine with no synthesiser.
uint64_t frames_pulled = 0;
constexpr uint64_t kPullChunkSamples = 256;

void PullSilence(int16_t* interleaved_stereo, uint32_t frames) {
  std::memset(interleaved_stereo, 0, frames * 4u);
  frames_pulled += frames;
  // Worked out from the running total, so that rounding does not add up over calls.
  RunTicksDueBy(frames_pulled * kTimerInputHz / PulledSoundRateHz());
}

}  // namespace

void ResetPulledSound() {
  frames_pulled = 0;
}

void PullSound(int16_t* interleaved_stereo, uint32_t frames) {
  MachineLock lock;
  SoundRenderer* sound = Sound();
  if (!sound) {
    PullSilence(interleaved_stereo, frames);
    return;
  }
  for (;;) {
    const uint32_t taken = sound->TakeQueued(interleaved_stereo, frames);
    interleaved_stereo += 2 * taken;
    frames -= taken;
    if (frames == 0) return;
    const uint64_t target = sound->RenderedSamples() + kPullChunkSamples;
    // Ticks go first, so that their register writes land before the samples that follow them are
    // rendered.
    RunTicksBeforeSample(*sound, target);
    sound->RenderTo(target);
    // The renderer passes on full chunks only; this brings out a part-filled one.
    sound->Flush(false);
    SetDeviceTime(sound->FirstCycleOf(target) - 1);
  }
}

}  // namespace pc
