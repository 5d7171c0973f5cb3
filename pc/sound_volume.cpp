#include "pc/sound_volume.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "pc/internal/machine_core.h"

namespace pc {

namespace {

constexpr int32_t kLoudest = 32767;
// After a peak the gain climbs back by 1/4096 of the distance each frame: about 85 ms at 48 kHz,
// slow enough that the limiter is not heard as distortion.
constexpr int kReleaseShift = 12;

int32_t LouderOf(int16_t left, int16_t right) {
  return std::max(std::abs(int32_t{left}), std::abs(int32_t{right}));
}

}  // namespace

void SetSoundVolume(uint32_t percent) {
  Core().volume_percent.store(std::min(percent, kMaxVolumePercent), std::memory_order_relaxed);
}

uint32_t SoundVolume() {
  return Core().volume_percent.load(std::memory_order_relaxed);
}

void VolumeStep::Apply(int16_t* interleaved_stereo, uint32_t frames, uint32_t volume_percent) {
  const uint32_t wanted = volume_percent * kUnity / kFullVolumePercent;
  // Full volume leaves the samples as the emulator made them.
  if (wanted == kUnity && gain_ == kUnity) return;
  for (uint32_t i = 0; i < frames; ++i) {
    int16_t* frame = interleaved_stereo + 2 * i;
    if (gain_ > wanted) {
      gain_ = wanted;
    } else if (gain_ < wanted) {
      gain_ += std::max<uint32_t>(1, (wanted - gain_) >> kReleaseShift);
    }
    const int32_t peak = LouderOf(frame[0], frame[1]);
    // The limiter: the gain that puts this frame's peak at full scale, at most.
    if (int64_t{peak} * gain_ > int64_t{kLoudest} << 16) {
      gain_ = static_cast<uint32_t>((int64_t{kLoudest} << 16) / peak);
    }
    for (int channel = 0; channel < 2; ++channel) {
      frame[channel] = static_cast<int16_t>(int64_t{frame[channel]} * gain_ / kUnity);
    }
  }
}

}  // namespace pc
