#include "effects/spinning_plate.h"

namespace effects {

// Not built yet: returns at once.
void SpinningPlate() {}

}  // namespace effects
