// The thick textured line as its rules state it, one pixel pair at a time: the error term
// stepped point by point, each point after the start copied onto three rows in walk order, and
// the bytes past a 64000-byte frame dropped. The reference the fast walks are held to.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace gfx {

inline void ModelThickLine(uint16_t texture_offset, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           uint8_t* destination, const uint8_t* source, uint16_t length) {
  constexpr int kWidth = 320;
  constexpr int kHeight = 200;
  constexpr int kFrame = kWidth * kHeight;
  for (const int x : {x1, x2}) {
    if (x < 0 || x >= kWidth) return;
  }
  for (const int y : {y1, y2}) {
    if (y < 0 || y >= kHeight) return;
  }
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const bool x_major = dx >= dy;
  const int major = x_major ? dx : dy;
  const int minor = x_major ? dy : dx;
  const uint16_t step =
      major == 0 ? 0 : static_cast<uint16_t>(static_cast<uint16_t>(length * 64) / major);
  if (texture_offset + ((step * major) >> 5) + 1 >= kFrame) return;
  const int x_step = x1 <= x2 ? 1 : -1;
  const int y_step = y1 <= y2 ? 1 : -1;
  int error = 2 * minor - major;
  int x = x1;
  int y = y1;
  uint16_t accumulator = 0;
  for (int k = 1; k <= major; ++k) {
    (x_major ? x : y) += x_major ? x_step : y_step;
    if (error >= 0) {
      error += 2 * minor - 2 * major;
      (x_major ? y : x) += x_major ? y_step : x_step;
    } else {
      error += 2 * minor;
    }
    accumulator = static_cast<uint16_t>(accumulator + step);
    const uint8_t* texels = source + texture_offset + (accumulator >> 5);
    for (int row = 0; row < 3; ++row) {
      const int at = (y + row) * kWidth + x;
      if (at < kFrame) destination[at] = texels[0];
      if (at + 1 < kFrame) destination[at + 1] = texels[1];
    }
  }
}

}  // namespace gfx
