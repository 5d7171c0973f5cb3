/*
 * Builds a PPM picture in the caller's buffer: StartFrame writes the header and returns where the
 * pixels begin, and the RGB bytes follow from there. A text frame needs a buffer of
 * kLargestVideoFrameBytes.
 */
#include "capture/video_export_frame.h"

#include <cstdio>

#include "pc/screen_view.h"

namespace capture {

namespace {

uint8_t* StartFrame(int width, int height, uint8_t* frame) {
  // The extra byte is for snprintf's terminating zero, which the loop does not copy.
  char header[kVideoFrameHeaderBytes + 1];
  std::snprintf(header, sizeof header, "P6\n%d %d\n255\n", width, height);
  for (size_t i = 0; i < kVideoFrameHeaderBytes; ++i) frame[i] = static_cast<uint8_t>(header[i]);
  return frame + kVideoFrameHeaderBytes;
}

}  // namespace

size_t MakeGraphicsVideoFrame(const uint8_t* pixels, const uint8_t* dac_palette, uint8_t* frame) {
  const auto widened = pc::WidenDacPalette(dac_palette);
  uint8_t* out = StartFrame(pc::kScreenWidth, pc::kScreenHeight, frame);
  for (int i = 0; i < pc::kScreenWidth * pc::kScreenHeight; ++i, out += 3) {
    const uint8_t* colour = widened.data() + pixels[i] * 3;
    out[0] = colour[0];
    out[1] = colour[1];
    out[2] = colour[2];
  }
  // The header counts too: 15 + 320 x 200 x 3 = 192015 bytes.
  return static_cast<size_t>(out - frame);
}

size_t MakeTextVideoFrame(const pc::TextScreenState& screen, uint32_t refresh, uint8_t* frame) {
  pc::RenderTextScreen(screen, refresh,
                       StartFrame(pc::kTextPixelWidth, pc::kTextPixelHeight, frame));
  return kLargestVideoFrameBytes;
}

}  // namespace capture
