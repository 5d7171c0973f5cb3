// The loudness of the machine's sound, for every output alike: the audio device, the WAV file
// and the video. Above full volume a limiter lowers the gain on loud passages, so the sound is
// never clipped and never wraps around.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint32_t kFullVolumePercent = 100;
inline constexpr uint32_t kMaxVolumePercent = 400;

// The installed machine's. Any thread may set it; it is heard from the next sound rendered on.
// Values above the maximum are taken as the maximum.
void SetSoundVolume(uint32_t percent);
uint32_t SoundVolume();

// The gain on one stream of 16-bit stereo frames, with the limiter's state between calls.
class VolumeStep {
 public:
  // At `volume_percent` (at most kMaxVolumePercent).
  void Apply(int16_t* interleaved_stereo, uint32_t frames, uint32_t volume_percent);

 private:
  // 16.16 fixed point, so that a run repeats exactly.
  uint32_t gain_ = kUnity;
  static constexpr uint32_t kUnity = 1u << 16;
};

}  // namespace pc
