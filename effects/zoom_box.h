// The closing zoom's geometry: the box each step fills.
#pragma once

#include <cstdint>

namespace effects {

inline constexpr int16_t kZoomSteps = 31;

struct ZoomBox {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

// Step 0 is the whole ZoomBox; every step pulls each side in by 2, down to a single row.
ZoomBox ZoomStepBox(int16_t step);

}  // namespace effects
