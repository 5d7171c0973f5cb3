#include "effects/closing_zoom.h"

#include <cstring>

#include "effects/zoom_box.h"
#include "gfx/frame_buffers.h"
#include "gfx/frames.h"
#include "gfx/textured_trapezoid.h"
#include "pc/services/dos_clock.h"

namespace effects {

namespace {

// Row 40, column 95 of the WorkFrame: the ZoomBox's top-left corner. The flat copy up to the
// frame's row 198 puts frame pixel (95 + c, 40 + r) at picture pixel (c, r).
constexpr uint16_t kCaptureOffset = 40 * 320 + 95;
constexpr uint16_t kCaptureBytes = 50785;

// 120 picture rows from the box's top to its bottom, 62 pairs (124 columns) across it.
constexpr uint16_t kZoomTextureRows = 120;
constexpr uint16_t kZoomTextureLength = 62;
constexpr uint16_t kStepMilliseconds = 50;

// The fill reads only the Picture, so the frame's middle is lent to it for the zoom.
void CaptureFrameMiddle() {
  std::memcpy(gfx::SavedFrame, gfx::Picture(), gfx::kPictureBytes);
  std::memcpy(gfx::Picture(), gfx::WorkFrame + kCaptureOffset, kCaptureBytes);
}

void RestorePicture() {
  std::memcpy(gfx::Picture(), gfx::SavedFrame, gfx::kPictureBytes);
}

void RunStep(int16_t step) {
  gfx::ClearFrame(0, 0);
  DrawZoomStep(step);
  // Waiting before the copy makes every step last at least the full wait.
  pc::WaitMilliseconds(kStepMilliseconds);
  gfx::PresentFrame(0, 0);
}

}  // namespace

void DrawZoomStep(int16_t step) {
  const ZoomBox box = ZoomStepBox(step);
  gfx::FillTexturedTrapezoid(box.left, box.top, box.right, box.bottom, kZoomTextureRows,
                             kZoomTextureLength);
}

void ClosingZoom() {
  CaptureFrameMiddle();
  for (int16_t step = 0; step < kZoomSteps; ++step) RunStep(step);
  gfx::ClearFrame(0, 0);
  gfx::PresentFrame(0, 0);
  RestorePicture();
}

}  // namespace effects
