// The screen as a video frame: a binary PPM at the screen's own size, mode 13h in the widened
// DAC colours, the text screen as the renderer draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "capture/video_export_frame.h"
#include "pc/services/video.h"
#include "pc/text_renderer.h"

namespace capture {
namespace {

// One header length serves both screens, since 320 200 and 720 400 have the same number of digits.
std::string HeaderOf(const std::vector<uint8_t>& frame) {
  return {frame.begin(), frame.begin() + kVideoFrameHeaderBytes};
}

TEST(VideoFrame, GraphicsPixelsInTheWidenedColoursAfterTheirSize) {
  std::vector<uint8_t> pixels(pc::kVideoMemoryBytes);
  // 7 has no factor in common with 256, so any 256 neighbouring pixels of a row use every palette
  // entry.
  for (int i = 0; i < pc::kVideoMemoryBytes; ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 320);
  std::vector<uint8_t> dac(256 * 3);
  for (int i = 0; i < 256 * 3; ++i) dac[i] = static_cast<uint8_t>((i * 5) % 64);
  // Gives the last palette entry the highest DAC value in red, which must widen to exactly 255.
  dac[255 * 3] = 63;
  std::vector<uint8_t> frame(kLargestVideoFrameBytes);
  ASSERT_EQ(MakeGraphicsVideoFrame(pixels.data(), dac.data(), frame.data()),
            kVideoFrameHeaderBytes + 320 * 200 * 3);
  EXPECT_EQ(HeaderOf(frame), "P6\n320 200\n255\n");
  for (int i = 0; i < pc::kVideoMemoryBytes; ++i) {
    for (int c = 0; c < 3; ++c) {
      const int dac_value = dac[pixels[i] * 3 + c];
      // Adding 31, half of 63 rounded down, rounds to the nearest: 32 gives 8191 / 63 = 130, and 0
      // stays 0.
      ASSERT_EQ(frame[kVideoFrameHeaderBytes + i * 3 + c], (dac_value * 255 + 31) / 63) << i;
    }
  }
}

TEST(VideoFrame, TextScreenAsTheRendererDrawsItAfterItsSize) {
  pc::TextScreenState screen{};
  for (int row = 0; row < pc::kTextRows; ++row) {
    for (int column = 0; column < pc::kTextColumns; ++column) {
      // The character code wraps at 256, so the 2000 cells cover every code; the attributes run
      // from 0 to 247.
      screen.cells[row][column] = {static_cast<uint8_t>(row * 80 + column),
                                   static_cast<uint8_t>(row * 7 + column)};
    }
  }
  std::vector<uint8_t> expected(size_t{pc::kTextPixelWidth} * pc::kTextPixelHeight * 3);
  // Both calls need the same second argument, or the two pictures might not be comparable.
  pc::RenderTextScreen(screen, 12, expected.data());
  std::vector<uint8_t> frame(kLargestVideoFrameBytes);
  // The text screen, 720 by 400 at 3 bytes a pixel, fills the largest frame exactly.
  ASSERT_EQ(MakeTextVideoFrame(screen, 12, frame.data()), kLargestVideoFrameBytes);
  EXPECT_EQ(HeaderOf(frame), "P6\n720 400\n255\n");
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), frame.begin() + kVideoFrameHeaderBytes));
}

}  // namespace
}  // namespace capture
