#include "effects/wave_lines.h"

#include <array>

#include "gfx/angle_tables.h"
#include "gfx/rotation.h"

namespace effects {

namespace {

constexpr int16_t kHalfWidth = 55;
constexpr int16_t kFirstRow = -35;
constexpr int16_t kCentreX = 150;
constexpr int16_t kCentreY = 90;
constexpr int16_t kDegreesPerFrame = 5;
constexpr int16_t kFullTurn = 360;
constexpr int16_t kCycles = 3;

// The line's four coordinates, as the turns address them.
enum Coordinate { kX1, kY1, kX2, kY2 };

// Rotate(first, second): `first` takes the part of x, `second` that of y.
struct Turn {
  Coordinate first;
  Coordinate second;
};

struct LineTurns {
  int count;
  std::array<Turn, 2> turns;
};

// Indexed by phase, then by the line's parity (even, odd). Most pairs couple coordinates of
// different ends: that folds the band instead of turning it.
constexpr std::array<std::array<LineTurns, 2>, kWavePhases> kTurnTable = {{
    {{{0, {}}, {0, {}}}},
    {{{2, {{{kX1, kY2}, {kY1, kX1}}}}, {2, {{{kX1, kY2}, {kY1, kX1}}}}}},
    {{{2, {{{kX1, kY1}, {kX2, kX1}}}}, {2, {{{kY1, kX1}, {kX1, kX2}}}}}},
    {{{2, {{{kX1, kY2}, {kY1, kX1}}}}, {2, {{{kY2, kX1}, {kX1, kY1}}}}}},
}};

int16_t Shifted(int16_t value, int16_t by) {
  return static_cast<int16_t>(value + by);
}

}  // namespace

ScreenLine WaveLineEnds(int16_t phase, int16_t angle, int16_t line) {
  gfx::RotationAngle = angle;
  const gfx::RotationFactors factors = gfx::RotationFactorsOf(angle);
  const auto row = static_cast<int16_t>(line + kFirstRow);
  std::array<int16_t, 4> c = {-kHalfWidth, row, kHalfWidth, row};
  const LineTurns& turns = kTurnTable[phase][line % 2];
  for (int i = 0; i < turns.count; ++i) {
    gfx::Rotate(factors, c[turns.turns[i].first], c[turns.turns[i].second]);
  }
  int16_t shift_x = kCentreX;
  if (phase == 0) shift_x = Shifted(shift_x, gfx::WobbleTable[angle + line]);
  return {{Shifted(c[kX1], shift_x), Shifted(c[kY1], kCentreY)},
          {Shifted(c[kX2], shift_x), Shifted(c[kY2], kCentreY)}};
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
