// The transition after the plate and the ribbon: the middle of the last frame shrinks away.
#pragma once

namespace effects {

void ClosingZoom();

}  // namespace effects
