/*
 * Draws a plasma sky above a perspective grid floor, in a plain and a dithered version. Only rows
 * above the horizon can differ, so the detail order covers just those, spreading from the middle
 * of the sky with some noise.
 */
#include <algorithm>
#include <cmath>

#include "tools/pictures/pictures.h"
#include "tools/pictures/wave_palette.h"

namespace tools {

namespace {

constexpr int kHorizon = 96;

double Plasma(int x, int y) {
  const double v = std::sin(x / 16.0) + std::sin(y / 11.0 + x / 29.0) +
                   std::sin(std::hypot(x - 220.0, y - 40.0) / 12.0) + std::sin(x / 41.0 - y / 19.0);
  return (v + 4) / 8;  // 0..1
}

// The floor: a grid in perspective towards a point on the horizon.
bool OnGrid(int x, int y) {
  // The 4 keeps the divisor above zero on the horizon row: 600 / 4 = 150 there, down to about 5.6
  // on row 199.
  const double depth = 600.0 / (y - kHorizon + 4);  // distance of this row
  const double across = (x - 160) * depth / 100.0;
  const double along = depth * 1.2;
  const double line = 0.05 * depth + 0.8;
  return std::fmod(std::abs(across) + 0.5 * line, 12.0) < line ||
         std::fmod(along, 12.0) < line * 1.1;
}

}  // namespace

Sketch DrawSecondWave() {
  Sketch sketch;
  SetWavePalette(sketch.plain);
  sketch.detailed.palette = sketch.plain.palette;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint8_t plain, detailed;
      if (y < kHorizon) {
        const double level = Plasma(x, y) * kPlasmaCount * 2;
        // Levels run 0..120, two turns of the wheel: 75.2 rounds to 75 and wraps to entry 15.
        plain = static_cast<uint8_t>(kPlasma + std::lround(level) % kPlasmaCount);
        const double shifted = level - 0.5;  // the same mean colour as the plain rounding
        const int fine = static_cast<int>(std::floor(shifted)) +
                         ((shifted - std::floor(shifted)) * 16 > BayerThreshold(x, y));
        // `fine` can be -1 when the level is near 0; adding kPlasmaCount first wraps that to 59,
        // where % alone would give a negative offset.
        detailed = static_cast<uint8_t>(kPlasma + (fine + kPlasmaCount) % kPlasmaCount);
      } else if (OnGrid(x, y)) {
        plain = detailed =
            static_cast<uint8_t>(kGrid + std::clamp((y - kHorizon) / 6, 0, kGridCount - 1));
      } else {
        plain = detailed =
            static_cast<uint8_t>(kFloor + std::clamp((y - kHorizon) / 13, 0, kFloorCount - 1));
      }
      sketch.plain.pixels[y * kWidth + x] = plain;
      sketch.detailed.pixels[y * kWidth + x] = detailed;
    }
  sketch.detail_order =
      DetailOrder([](int, int y) { return y < kHorizon; },
                  [](int x, int y) {
                    return std::hypot((x - 160) / 2.0, y - 48.0) + 30 * PixelNoise(x, y, 4);
                  });
  return sketch;
}

}  // namespace tools
