// The screen scaled into a video frame: every video pixel comes from the screen pixel under
// it, mode 13h in 5 x 6 blocks, text mode in 20-pixel character boxes 3 rows a line.
#include <gtest/gtest.h>

#include <vector>

#include "capture/video_export_frame.h"
#include "pc/text_renderer.h"
#include "pc/video.h"

namespace capture {
namespace {

TEST(VideoFrame, GraphicsPixelsBecomeFiveBySixBlocksInTheWidenedColours) {
  std::vector<uint8_t> pixels(pc::kVideoMemoryBytes);
  for (int i = 0; i < pc::kVideoMemoryBytes; ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 320);
  std::vector<uint8_t> dac(256 * 3);
  for (int i = 0; i < 256 * 3; ++i) dac[i] = static_cast<uint8_t>((i * 5) % 64);
  dac[255 * 3] = 63;
  std::vector<uint8_t> frame(kVideoFrameBytes);
  ScaleGraphicsScreen(pixels.data(), dac.data(), frame.data());
  for (int y = 0; y < kVideoHeight; ++y) {
    for (int x = 0; x < kVideoWidth; ++x) {
      const uint8_t index = pixels[(y / 6) * pc::kScreenWidth + x / 5];
      for (int c = 0; c < 3; ++c) {
        const int dac_value = dac[index * 3 + c];
        ASSERT_EQ(frame[(y * kVideoWidth + x) * 3 + c], (dac_value * 255 + 31) / 63)
            << x << "," << y;
      }
    }
  }
}

TEST(VideoFrame, TextPixelsKeepEachCharacterBoxTwentyWideAndEachRowThreeTall) {
  std::vector<uint8_t> text(pc::kTextPixelWidth * pc::kTextPixelHeight * 3);
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>(i * 13 + i / 2160);
  std::vector<uint8_t> frame(kVideoFrameBytes);
  ScaleTextScreen(text.data(), frame.data());
  for (int y = 0; y < kVideoHeight; ++y) {
    for (int x = 0; x < kVideoWidth; ++x) {
      const int box = x / 20;
      const int in_box = (x % 20) * 9 / 20;
      const int source = (y / 3) * pc::kTextPixelWidth + box * 9 + in_box;
      for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(frame[(y * kVideoWidth + x) * 3 + c], text[source * 3 + c]) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace capture
