// Rotation by the shared RotationAngle, and the perspective division.
#pragma once

#include <cstdint>

#include "gfx/distance_division.h"
#include "gfx/scaled_product.h"

namespace gfx {

extern int16_t RotationAngle;

void Rotate(int16_t& x, int16_t& y);

// An angle's cosine and sine from the tables, looked up once to turn many points by it.
struct RotationFactors {
  int16_t cos;
  int16_t sin;
};
RotationFactors RotationFactorsOf(int16_t angle);

// Rotate(x, y) with RotationAngle at the angle of `factors`.
inline void Rotate(const RotationFactors& factors, int16_t& x, int16_t& y) {
  const auto rotated_x =
      static_cast<int16_t>(ScaledProduct(factors.cos, x) - ScaledProduct(factors.sin, y));
  const auto rotated_y =
      static_cast<int16_t>(ScaledProduct(factors.cos, y) + ScaledProduct(factors.sin, x));
  x = rotated_x;
  y = rotated_y;
}

// The screen offset of coordinate c at the given depth; the eye sits at depth -160. A point at
// or behind the eye has no projection; it is taken as one unit in front of it, the strongest
// magnification a real depth gives, which puts any |c| > 1 at least 320 pixels from the centre,
// off the screen.
inline int16_t Project(int16_t c, int16_t depth) {
  constexpr int16_t kEyeDistance = 160;
  const auto scaled = static_cast<int16_t>(c * kEyeDistance);
  auto distance = static_cast<int16_t>(depth + kEyeDistance);
  if (distance <= 0) distance = 1;
  return static_cast<int16_t>(DivideByDistance(scaled, distance));
}

}  // namespace gfx
