// The wave and twist's geometry: the ends of each of its 97 lines, and its phases.
#pragma once

#include <cstdint>

#include "effects/screen_geometry.h"

namespace effects {

inline constexpr int16_t kWaveLines = 97;
inline constexpr int16_t kWavePhases = 4;

// The screen ends of line `line` (0..96) in `phase` (0..3) at `angle`; leaves RotationAngle at
// `angle`. Phase 0 reads the WobbleTable at angle + line.
ScreenLine WaveLineEnds(int16_t phase, int16_t angle, int16_t line);

// In phases 2 and 3 the even lines show the second picture; every other line shows the first.
bool WaveLineShowsSecondPicture(int16_t phase, int16_t line);

struct WaveSchedule {
  int16_t phase = 0;
  int16_t cycles = 0;  // completed runs through the four phases
};

// Moves `angle` on by one frame; past 360 it wraps and the phase moves on. False once the
// third cycle is complete.
bool AdvanceWave(int16_t& angle, WaveSchedule& schedule);

}  // namespace effects
