// The rotating ribbon's geometry: its sideways swing, the ends of its 141 lines, its motion.
#pragma once

#include <cstdint>

#include "effects/screen_geometry.h"
#include "gfx/rotation.h"

namespace effects {

inline constexpr int16_t kRibbonLines = 141;

// The ribbon's sideways offset at swing angle `swing_angle`, -50..50; leaves RotationAngle at
// `swing_angle`.
int16_t RibbonSwingOffset(int16_t swing_angle);

// A band end after its turn about the vertical axis: the same for every line of a frame, and so
// are its depth's shares of the turn about the horizontal axis.
struct RibbonEdge {
  int16_t x;
  int16_t z;
  int16_t z_cos;  // ScaledProduct(cos, z)
  int16_t z_sin;  // ScaledProduct(sin, z)
};

// What every line of one frame shares.
struct RibbonFrame {
  int16_t tumble_angle;
  gfx::RotationFactors factors;
  int16_t centre_x;
  RibbonEdge left;
  RibbonEdge right;
};

// The frame at tumble angle `tumble_angle` about screen column `centre_x`; leaves RotationAngle
// at `tumble_angle`.
RibbonFrame TurnRibbonFrame(int16_t tumble_angle, int16_t centre_x);

// The drawn ends of line `line` (0..140) of `frame`, the wobble included; leaves RotationAngle
// at the frame's tumble angle.
ScreenLine RibbonLineEnds(const RibbonFrame& frame, int16_t line);
ScreenLine RibbonLineEnds(int16_t tumble_angle, int16_t centre_x, int16_t line);

struct RibbonMotion {
  int16_t tumble_angle = 0;  // A
  int16_t swing_angle = 0;   // B
  int16_t swings = 0;        // completed swings
};

// Moves both angles on by one frame. False once the ninth swing is complete.
bool AdvanceRibbon(RibbonMotion& motion);

}  // namespace effects
