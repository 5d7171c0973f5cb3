#include "effects/wave_lines.h"

#include "gfx/angle_tables.h"

namespace effects {

namespace {

constexpr int16_t kHalfWidth = 55;
constexpr int16_t kFirstRow = -35;
constexpr int16_t kCentreX = 150;
constexpr int16_t kCentreY = 90;
constexpr int16_t kDegreesPerFrame = 5;
constexpr int16_t kFullTurn = 360;
constexpr int16_t kCycles = 3;

// The line's four coordinates, kept apart so that they stay in registers through the turns.
struct Coordinates {
  int16_t x1;
  int16_t y1;
  int16_t x2;
  int16_t y2;
};

// Rotate(first, second): `first` takes the part of x, `second` that of y. Most pairs couple
// coordinates of different ends: that folds the band instead of turning it. Phase 0 does not
// turn.
void TurnLine(const gfx::RotationFactors& f, int16_t phase, bool odd_line, Coordinates& c) {
  switch (phase) {
    case 1:
      gfx::Rotate(f, c.x1, c.y2);
      gfx::Rotate(f, c.y1, c.x1);
      return;
    case 2:
      if (odd_line) {
        gfx::Rotate(f, c.y1, c.x1);
        gfx::Rotate(f, c.x1, c.x2);
      } else {
        gfx::Rotate(f, c.x1, c.y1);
        gfx::Rotate(f, c.x2, c.x1);
      }
      return;
    case 3:
      if (odd_line) {
        gfx::Rotate(f, c.y2, c.x1);
        gfx::Rotate(f, c.x1, c.y1);
      } else {
        gfx::Rotate(f, c.x1, c.y2);
        gfx::Rotate(f, c.y1, c.x1);
      }
      return;
    default:
      return;
  }
}

int16_t Shifted(int16_t value, int16_t by) {
  return static_cast<int16_t>(value + by);
}

}  // namespace

WaveTurn WaveTurnOf(int16_t phase, int16_t angle) {
  gfx::RotationAngle = angle;
  return {phase, angle, gfx::RotationFactorsOf(angle)};
}

ScreenLine WaveLineEnds(const WaveTurn& turn, int16_t line) {
  const auto row = static_cast<int16_t>(line + kFirstRow);
  Coordinates c = {-kHalfWidth, row, kHalfWidth, row};
  TurnLine(turn.factors, turn.phase, line % 2 != 0, c);
  int16_t shift_x = kCentreX;
  if (turn.phase == 0) shift_x = Shifted(shift_x, gfx::WobbleTable[turn.angle + line]);
  return {{Shifted(c.x1, shift_x), Shifted(c.y1, kCentreY)},
          {Shifted(c.x2, shift_x), Shifted(c.y2, kCentreY)}};
}

ScreenLine WaveLineEnds(int16_t phase, int16_t angle, int16_t line) {
  return WaveLineEnds(WaveTurnOf(phase, angle), line);
}

bool WaveLineShowsSecondPicture(int16_t phase, int16_t line) {
  return phase >= 2 && line % 2 == 0;
}

bool AdvanceWave(int16_t& angle, WaveSchedule& schedule) {
  angle = static_cast<int16_t>(angle + kDegreesPerFrame);
  if (angle > kFullTurn) {
    angle = static_cast<int16_t>(angle - kFullTurn);
    if (++schedule.phase == kWavePhases) {
      schedule.phase = 0;
      ++schedule.cycles;
    }
  }
  return schedule.cycles < kCycles;
}

}  // namespace effects
