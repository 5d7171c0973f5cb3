/*
 * Insets a fixed box equally on all four sides; at step 30 the inset is 60, leaving left 155, top
 * 100, right 160 and bottom 100.
 */
#include "effects/zoom_box.h"

namespace effects {

namespace {

constexpr ZoomBox kZoomBox = {95, 40, 220, 160};
constexpr int16_t kInsetPerStep = 2;

}  // namespace

ZoomBox ZoomStepBox(int16_t step) {
  const auto inset = static_cast<int16_t>(kInsetPerStep * step);
  return {static_cast<int16_t>(kZoomBox.left + inset), static_cast<int16_t>(kZoomBox.top + inset),
          static_cast<int16_t>(kZoomBox.right - inset),
          static_cast<int16_t>(kZoomBox.bottom - inset)};
}

}  // namespace effects
