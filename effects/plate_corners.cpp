#include "effects/plate_corners.h"

#include <cstddef>

#include "gfx/rotation.h"

namespace effects {

namespace {

struct PlatePoint {
  int16_t x;
  int16_t y;
  int16_t z;
};

constexpr int16_t kHalfSide = 60;
constexpr std::array<PlatePoint, 4> kRestCorners = {{
    {-kHalfSide, -kHalfSide, 0},
    {kHalfSide, -kHalfSide, 0},
    {kHalfSide, kHalfSide, 0},
    {-kHalfSide, kHalfSide, 0},
}};

constexpr int16_t kCentreX = 150;
constexpr int16_t kCentreY = 92;
// With the eye's own 160, a point at z = 0 is divided by 276: the plate at rest is 69 pixels.
constexpr int16_t kDepthOffset = 116;

constexpr int16_t kDegreesPerFrame = 7;
constexpr int16_t kFullTurn = 360;

ScreenPoint ProjectCorner(const PlatePoint& p) {
  const auto depth = static_cast<int16_t>(p.z + kDepthOffset);
  return {static_cast<int16_t>(kCentreX + gfx::Project(p.x, depth)),
          static_cast<int16_t>(kCentreY + gfx::Project(p.y, depth))};
}

}  // namespace

PlateCorners ProjectPlateCorners(int16_t spin_angle, PlateTurns turns) {
  gfx::RotationAngle = spin_angle;
  PlateCorners screen{};
  for (std::size_t i = 0; i < kRestCorners.size(); ++i) {
    PlatePoint p = kRestCorners[i];
    if (turns.screen) gfx::Rotate(p.x, p.y);
    if (turns.vertical_axis) gfx::Rotate(p.x, p.z);
    if (turns.horizontal_axis) gfx::Rotate(p.y, p.z);
    screen[i] = ProjectCorner(p);
  }
  return screen;
}

// Only an angle past 360 wraps: 360 itself is drawn, and turns like 0.
bool AdvanceSpinAngle(int16_t& spin_angle) {
  spin_angle = static_cast<int16_t>(spin_angle + kDegreesPerFrame);
  if (spin_angle <= kFullTurn) return false;
  spin_angle = static_cast<int16_t>(spin_angle - kFullTurn);
  return true;
}

}  // namespace effects
