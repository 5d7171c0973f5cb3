#include "effects/rotating_ribbon.h"

namespace effects {

// Not built yet: returns at once.
void RotatingRibbon() {}

}  // namespace effects
