/*
 * Checks the RGBA picture that WebScreen builds from the machine's screen, in graphics mode and in
 * text mode. Each test sets up the screen through the pc services, calls Draw with a refresh
 * number, then reads the size and the bytes back. A pixel is four bytes, the last of them an alpha
 * of 255.
 */
#include "frontends/web/web_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "pc/machine.h"
#include "pc/services/text_screen.h"
#include "pc/services/video.h"
#include "pc/text_renderer.h"
#include "tests/support/powered_machine.h"

namespace {

class WebScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { machine_ = &support::PowerOn(pc::MachineOptions{}); }
  pc::Machine* machine_ = nullptr;
  // Large enough that it lives on the heap.
  std::unique_ptr<frontends::WebScreen> screen_ = std::make_unique<frontends::WebScreen>();
};

TEST_F(WebScreenTest, GraphicsPixelsGoThroughTheDacWidenedToEightBitsAndOpaque) {
  pc::SetVideoMode(pc::kGraphicsMode);
  // Palette components run from 0 to 63 and must fill 0 to 255: 63 becomes 255, and 32 becomes 130
  // where a plain shift by two would give 128. The two entries colour the first and the last
  // pixel, so a draw that stops short shows up.
  const std::array<uint8_t, 6> two_entries{63, 0, 32, 1, 62, 0};
  pc::SetPaletteBlock(200, 2, two_entries.data());
  pc::VideoMemory()[0] = 200;
  pc::VideoMemory()[pc::kVideoMemoryBytes - 1] = 201;
  screen_->Draw(machine_->screen(), 0);
  ASSERT_EQ(screen_->Width(), 320);
  ASSERT_EQ(screen_->Height(), 200);
  const uint8_t* rgba = screen_->Rgba();
  EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 4), (std::vector<uint8_t>{255, 0, 130, 255}));
  const uint8_t* last = rgba + 4 * (pc::kVideoMemoryBytes - 1);
  EXPECT_EQ(std::vector<uint8_t>(last, last + 4), (std::vector<uint8_t>{4, 251, 0, 255}));
}

// The page shows the text screen exactly as the native renderer draws it, alpha added.
TEST_F(WebScreenTest, TheTextScreenIsTheNativeRenderingAtTheSameRefresh) {
  pc::SetVideoMode(pc::kTextMode);
  pc::WriteText("Blink");
  std::vector<uint8_t> rgb(3 * pc::kTextPixelWidth * pc::kTextPixelHeight);
  for (const uint32_t refresh : {0u, 8u, 17u}) {
    pc::RenderTextScreen(pc::CurrentTextScreen(), refresh, rgb.data());
    screen_->Draw(machine_->screen(), refresh);
    ASSERT_EQ(screen_->Width(), pc::kTextPixelWidth);
    ASSERT_EQ(screen_->Height(), pc::kTextPixelHeight);
    const uint8_t* rgba = screen_->Rgba();
    // Differences are counted, so a bad picture gives one failure per refresh instead of one per
    // pixel.
    int differing = 0;
    for (size_t i = 0; i < rgb.size() / 3; ++i) {
      differing += rgba[4 * i] != rgb[3 * i] || rgba[4 * i + 1] != rgb[3 * i + 1] ||
                   rgba[4 * i + 2] != rgb[3 * i + 2] || rgba[4 * i + 3] != 255;
    }
    EXPECT_EQ(differing, 0) << "refresh " << refresh;
  }
}

}  // namespace
