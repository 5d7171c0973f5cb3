// One frame of the rotating ribbon.
#pragma once

#include <cstdint>

namespace effects {

// Draws the ribbon at tumble angle `tumble_angle` and swing angle `swing_angle` into the
// WorkFrame, from the Picture; leaves RotationAngle at `tumble_angle`.
void DrawRibbon(int16_t tumble_angle, int16_t swing_angle);

}  // namespace effects
