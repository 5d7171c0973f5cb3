// The transition after the plate and the ribbon: the middle of the last frame shrinks away.
#pragma once

#include <cstdint>

namespace effects {

void ClosingZoom();

// Step `step` (0..30) of the shrinking box, drawn into the WorkFrame from the Picture, which
// holds the captured frame's middle while the zoom runs.
void DrawZoomStep(int16_t step);

}  // namespace effects
