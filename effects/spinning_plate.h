#pragma once

namespace effects {

void SpinningPlate();

}  // namespace effects
