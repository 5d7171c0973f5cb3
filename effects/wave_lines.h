// The wave and twist's geometry: the ends of each of its 97 lines, and its phases.
#pragma once

#include <cstdint>

#include "effects/screen_geometry.h"
#include "gfx/rotation.h"

namespace effects {

inline constexpr int16_t kWaveLines = 97;
inline constexpr int16_t kWavePhases = 4;

// One frame's turn of the band: its phase, its angle, and the angle's factors, looked up once
// for all the lines.
struct WaveTurn {
  int16_t phase;
  int16_t angle;
  gfx::RotationFactors factors;
};

// The turn of `phase` (0..3) at `angle`; leaves RotationAngle at `angle`.
WaveTurn WaveTurnOf(int16_t phase, int16_t angle);

// The screen ends of line `line` (0..96) under `turn`. Phase 0 reads the WobbleTable at
// angle + line.
ScreenLine WaveLineEnds(const WaveTurn& turn, int16_t line);

// The same for a single line; leaves RotationAngle at `angle`.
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
