#include "effects/wave_twist.h"

namespace effects {

// Not built yet: returns at once.
void WaveTwist() {}

}  // namespace effects
