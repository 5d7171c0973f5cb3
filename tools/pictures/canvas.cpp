/*
 * Rounds colours given as doubles into the palette's 6-bit bytes, builds ramps through the
 * single-entry setter and joins palette and pixels into one byte block.
 */
#include "tools/pictures/canvas.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

uint8_t DacValue(double v) {
  return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 63L));
}

}  // namespace

void Canvas::SetColor(int index, Rgb color) {
  palette[index * 3] = DacValue(color.r);
  palette[index * 3 + 1] = DacValue(color.g);
  palette[index * 3 + 2] = DacValue(color.b);
}

void Canvas::SetRamp(int first, int count, Rgb from, Rgb to) {
  for (int i = 0; i < count; ++i) {
    // A ramp of one entry takes `from`, avoiding a division by zero; with count 16 the last f is
    // 15 / 15, so the ramp ends on `to` itself.
    const double f = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
    SetColor(first + i, {from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f,
                         from.b + (to.b - from.b) * f});
  }
}

std::vector<uint8_t> Canvas::Unpacked() const {
  std::vector<uint8_t> bytes(palette.begin(), palette.end());
  bytes.insert(bytes.end(), pixels.begin(), pixels.end());
  return bytes;
}

int BayerThreshold(int x, int y) {
  static constexpr int kMatrix[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return kMatrix[y & 3][x & 3];
}

}  // namespace tools
