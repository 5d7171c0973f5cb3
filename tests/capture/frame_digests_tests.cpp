/*
 * Checks the digest line of a frame against a known value for a black screen, then changes one
 * pixel and one palette entry in turn to show that both reach the hash.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "capture/frame_digests.h"
#include "pc/machine.h"
#include "pc/services/video.h"
#include "tests/support/powered_machine.h"

namespace {

TEST(FrameDigests, ALineNamesTheFrameAndHashesItsPixelsThenItsPalette) {
  support::PowerOn(pc::MachineOptions{});
  pc::SetVideoMode(pc::kGraphicsMode);
  // A black screen and palette: the digest of 64000 + 768 zero bytes.
  EXPECT_EQ(capture::FrameDigestLine(7, pc::CurrentScreen()),
            "7 b2adac206322fdc0567868996468f13210323b2c85d6d491403277a10e490b8a");
  pc::VideoMemory()[63999] = 1;
  const std::string pixel_changed = capture::FrameDigestLine(7, pc::CurrentScreen());
  // Back to black, so that the next digest differs from the first by the palette alone.
  pc::VideoMemory()[63999] = 0;
  const uint8_t white[3] = {63, 63, 63};
  pc::SetPaletteBlock(255, 1, white);
  const std::string palette_changed = capture::FrameDigestLine(7, pc::CurrentScreen());
  EXPECT_NE(pixel_changed, palette_changed);
  // substr(2) drops the frame number and its space, "7 ", leaving the bare digest.
  EXPECT_NE(pixel_changed.substr(2),
            "b2adac206322fdc0567868996468f13210323b2c85d6d491403277a10e490b8a");
}

}  // namespace
