/*
 * Draws a sun over hills and sea in two versions, one with colour levels rounded and one with them
 * dithered, and returns both with a growth order for the detail. Each pixel goes to the first
 * scene part that claims it: sea, hills, sun, then sky. Only sea and sky can differ between the
 * versions, so hills, sun and the sea's reflection stay out of the detail order.
 */
#include <algorithm>
#include <cmath>

#include "tools/pictures/pictures.h"
#include "tools/pictures/wave_palette.h"

namespace tools {

namespace {

constexpr int kHorizon = 112;
constexpr double kSunX = 160, kSunY = 84, kSunRadius = 46;

// The three sines swing by at most 22 together around row 96, giving 74..118. A hill top can thus
// lie below kHorizon, so the sea test must come first in DrawFirstWave.
int HillTop(int x) {
  return static_cast<int>(kHorizon - 16 - 12 * std::sin(x / 23.0) - 7 * std::sin(x / 9.0 + 1) -
                          3 * std::sin(x / 4.0));
}

uint8_t Rounded(int first, int count, double level) {
  return static_cast<uint8_t>(first +
                              std::clamp(static_cast<int>(std::lround(level)), 0, count - 1));
}

uint8_t Dithered(int first, int count, double level, int x, int y) {
  level = std::clamp(level, 0.0, count - 1.0);
  const int base = static_cast<int>(level);
  // A level of 10.5 gives 8, which beats thresholds 0..7, so half of each 4x4 cell takes level 11.
  const int step = (level - base) * 16 > BayerThreshold(x, y) ? 1 : 0;
  return static_cast<uint8_t>(first + std::min(base + step, count - 1));
}

bool InSun(int x, int y) {
  const double d = std::hypot(x - kSunX, y - kSunY);
  // The lower half of the sun is cut by bands that widen towards the horizon.
  const bool band = y > kSunY && ((y - static_cast<int>(kSunY)) % 9) < (y - kSunY) / 12;
  // Row 93 is cut alone (0 < 0.75), rows 102 and 103 as a pair (1 < 1.58); cut pixels fall through
  // to Sky.
  return d <= kSunRadius && !band;
}

struct Pixel {
  uint8_t plain, detailed;
};

Pixel Sky(int x, int y) {
  const double level = y * (kSkyCount - 1.0) / (kHorizon - 1);
  const double glow = 14 * std::max(0.0, 1 - std::hypot(x - kSunX, (y - kSunY) * 1.5) / 150);
  const double sparkle = PixelNoise(x, y, 3) > 0.995 && y < 50 ? 30 : 0;
  return {Rounded(kSky, kSkyCount, level + glow + sparkle),
          Dithered(kSky, kSkyCount, level + glow + sparkle - 0.5, x, y)};
}

Pixel Sea(int x, int y) {
  const double depth = (y - kHorizon) / double(kHeight - kHorizon);
  const double level = (1 - depth) * (kSeaCount - 1) * 0.9;
  const double half_width = 10 + depth * 50 + 6 * std::sin(y * 1.7);
  // From row 130 on depth is past 0.2, and rows divisible by 3 lose the reflection.
  const bool reflection = std::abs(x - kSunX) < half_width && (y % 3 != 0 || depth < 0.2);
  if (reflection) {
    const uint8_t shade = static_cast<uint8_t>(kSun + std::clamp(int(12 - depth * 12), 0, 15));
    return {shade, shade};
  }
  const double ripple = 6 * std::sin(x / 7.0 + y * y / 40.0) * std::sin(y / 3.0);
  return {Rounded(kSea, kSeaCount, level + ripple),
          Dithered(kSea, kSeaCount, level + ripple - 0.5, x, y)};
}

}  // namespace

Sketch DrawFirstWave() {
  Sketch sketch;
  SetWavePalette(sketch.plain);
  sketch.detailed.palette = sketch.plain.palette;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Pixel p;
      if (y >= kHorizon) {
        p = Sea(x, y);
      } else if (y >= HillTop(x)) {
        const uint8_t shade =
            static_cast<uint8_t>(kHills + std::clamp((y - HillTop(x)) / 3, 0, 15));
        p = {shade, shade};
      } else if (InSun(x, y)) {
        // Row 38 is the sun's top edge, 84 - 46, and gets the last sun entry; row 68 gets 15 - 5 =
        // 10.
        const uint8_t shade =
            static_cast<uint8_t>(kSun + 15 - std::clamp(int((y - 38) / 6), 0, 15));
        p = {shade, shade};
      } else {
        p = Sky(x, y);
      }
      sketch.plain.pixels[y * kWidth + x] = p.plain;
      sketch.detailed.pixels[y * kWidth + x] = p.detailed;
    }
  sketch.detail_order = DetailOrder(
      [&](int x, int y) {
        const int at = y * kWidth + x;
        return sketch.plain.pixels[at] != sketch.detailed.pixels[at];
      },
      [](int x, int y) { return std::hypot(x - kSunX, y - kSunY) + 20 * PixelNoise(x, y, 2); });
  return sketch;
}

}  // namespace tools
