#include "effects/closing_zoom.h"

namespace effects {

// Not built yet: returns at once.
void ClosingZoom() {}

}  // namespace effects
