// The spinning plate's geometry: its four corners for a spin angle and the turns in play.
#pragma once

#include <array>
#include <cstdint>

#include "effects/screen_geometry.h"

namespace effects {

// Which turns apply during one full turn of the plate; all by the same angle, in this order.
struct PlateTurns {
  bool screen = false;           // in the x-y plane
  bool vertical_axis = false;    // in the x-z plane
  bool horizontal_axis = false;  // in the y-z plane
};

// P1..P4 on the screen: top left, top right, bottom right, bottom left of the picture at rest.
using PlateCorners = std::array<ScreenPoint, 4>;

// Turns the plate's rest corners by `spin_angle` and projects them; leaves RotationAngle at
// `spin_angle`.
PlateCorners ProjectPlateCorners(int16_t spin_angle, PlateTurns turns);

// Moves the spin angle on by one frame; true when that completes a full turn, the angle then
// back in 1..360.
bool AdvanceSpinAngle(int16_t& spin_angle);

}  // namespace effects
