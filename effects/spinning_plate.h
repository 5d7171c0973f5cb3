// The title picture on a square plate, turning in perspective for 24 full turns.
#pragma once

#include <cstdint>

#include "effects/plate_corners.h"

namespace effects {

void SpinningPlate();

// One frame's plate, drawn into the WorkFrame from the Picture; leaves RotationAngle at
// `spin_angle`.
void DrawPlate(int16_t spin_angle, PlateTurns turns);

}  // namespace effects
