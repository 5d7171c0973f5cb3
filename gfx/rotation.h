// Rotation by the shared RotationAngle, and the perspective division.
#pragma once

#include <cstdint>

namespace gfx {

extern int16_t RotationAngle;

void Rotate(int16_t& x, int16_t& y);
// The screen offset of coordinate c at the given depth; the eye sits at depth -160.
int16_t Project(int16_t c, int16_t depth);

}  // namespace gfx
