// Rotation by the shared RotationAngle, and the perspective division.
#pragma once

#include <cstdint>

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

// The screen offset of coordinate c at the given depth; the eye sits at depth -160.
int16_t Project(int16_t c, int16_t depth);

}  // namespace gfx
