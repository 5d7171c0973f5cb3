// The title picture on a square plate, turning in perspective for 24 full turns.
#pragma once

namespace effects {

void SpinningPlate();

}  // namespace effects
