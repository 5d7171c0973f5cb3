// Every default of a run, defined once: the machine's options, the front ends, the recorders,
// the option table and --help all read them here.
#pragma once

#include <cstdint>

namespace pc {

// The synthesiser's emulation core.
enum class OplCore { kNuked, kDosBox, kMame };
inline constexpr OplCore kDefaultOplCore = OplCore::kNuked;

// The show's own pace: a frame every other refresh of the 70 Hz display.
inline constexpr uint32_t kDefaultFramesPerSecond = 35;
inline constexpr uint32_t kDefaultSoundRateHz = 48000;
inline constexpr uint32_t kDefaultVolumePercent = 100;
// x264's constant rate factor (0 to 51; lower is closer to the picture, and larger). The
// default keeps the pictures' ordered dithering: at 23, x264's own default, the 5 x 6 blocks
// of a dithered gradient smear into a blur.
inline constexpr uint32_t kDefaultVideoCrf = 16;

}  // namespace pc
