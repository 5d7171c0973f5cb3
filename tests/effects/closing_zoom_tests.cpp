/*
 * Runs the closing zoom on a known WorkFrame and judges it by the frames the front end receives.
 * The fixture gives the Picture and the WorkFrame different patterns, keeps a copy of each and
 * records every presented frame, so a test can run the effect once and then compare any step with
 * the state before it. The last test checks the box arithmetic alone, without a machine.
 */
#include "effects/closing_zoom.h"

#include <gtest/gtest.h>

#include <cstring>

#include "effects/zoom_box.h"
#include "gfx/frame_buffers.h"
#include "gfx/texture_length.h"
#include "tests/effects/effect_fixture.h"

namespace effects_testing {
namespace {

// Inside the ZoomBox's capture (x 95..219, y 40..160) the frame holds colours 1..99 that tell
// each pixel's place; everything else holds 200, which the zoom must never show.
constexpr uint8_t kOutsideColour = 200;

class ClosingZoomTest : public EffectTest {
 protected:
  void SetUp() override {
    // Must come first: it points the gfx buffers at the fixture's arrays, which the writes below
    // go through.
    EffectTest::SetUp();
    FillPattern(gfx::Picture(), 1, 250);
    picture_before_ = PictureBytes();
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= 95 && x <= 219 && y >= 40 && y <= 160;
        // The inside colours are never 0, which DrawnBox takes as not drawn. The pixel at 95, 40
        // gets 1 + 375 % 99 = 79.
        gfx::WorkFrame[y * kWidth + x] =
            inside ? static_cast<uint8_t>(1 + (x + 7 * y) % 99) : kOutsideColour;
      }
    }
    // Copied before the effect runs, because the zoom leaves the WorkFrame black.
    std::memcpy(frame_before_, gfx::WorkFrame, gfx::kFrameBytes);
    front_end_.on_frame = [this](int, const uint8_t* video) {
      frames_.emplace_back(video, video + gfx::kFrameBytes);
    };
  }

  uint8_t FrameBefore(int x, int y) const { return frame_before_[y * kWidth + x]; }

  std::vector<uint8_t> picture_before_;
  uint8_t frame_before_[gfx::kFrameBytes];
  std::vector<std::vector<uint8_t>> frames_;
};

TEST_F(ClosingZoomTest, ThirtyOneTimedStepsThenBlack) {
  effects::ClosingZoom();
  ASSERT_EQ(frames_.size(), 32u);
  // Each wait comes after the drawing and before its present.
  std::string expected_events;
  // Each step gives one wait, D, and one frame, F. The closing black frame has no wait, so 31
  // steps make 32 frames but 31 * 50 = 1550 milliseconds.
  for (int i = 0; i < effects::kZoomSteps; ++i) expected_events += "DF";
  EXPECT_EQ(front_end_.events, expected_events + "F");
  EXPECT_EQ(front_end_.DelayedMilliseconds(), 31u * 50u);
  EXPECT_FALSE(DrawnBox(frames_.back().data()).has_value());
  EXPECT_FALSE(DrawnBox(gfx::WorkFrame).has_value());
}

TEST_F(ClosingZoomTest, GivesThePictureBackAndKeepsACopy) {
  // Any value other than 158 would do; it shows that the effect sets the length itself.
  gfx::TextureLength = 62;
  effects::ClosingZoom();
  EXPECT_EQ(gfx::TextureLength, 158);
  EXPECT_EQ(PictureBytes(), picture_before_);
  EXPECT_EQ(FrameBytes(gfx::SavedFrame), picture_before_);
}

TEST_F(ClosingZoomTest, EachStepFillsItsShrinkingBox) {
  effects::ClosingZoom();
  ASSERT_EQ(frames_.size(), 32u);
  for (int step = 0; step < effects::kZoomSteps; ++step) {
    SCOPED_TRACE(step);
    // Each side moves in by 2 pixels a step: step 10 fills x 115..201 and y 60..140.
    const int d = 2 * step;
    // The span's last pair reaches one pixel past the box's right edge.
    EXPECT_EQ(DrawnBox(frames_[step].data()), (PixelBox{95 + d, 40 + d, 221 - d, 160 - d}));
  }
}

TEST_F(ClosingZoomTest, ShowsNothingFromOutsideTheBox) {
  effects::ClosingZoom();
  for (size_t step = 0; step < frames_.size(); ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(std::count(frames_[step].begin(), frames_[step].end(), kOutsideColour), 0);
  }
}

// Rows are not scaled in the first step, but 127 drawn pixels (95..221) come from 125 columns
// (95..219). The right end is therefore shifted by two, and the test compares only the ends of
// each row.
TEST_F(ClosingZoomTest, FirstStepShowsTheBoxRowsOneToOne) {
  effects::ClosingZoom();
  const std::vector<uint8_t>& first = frames_.front();
  for (int y = 40; y <= 160; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(first[y * kWidth + 95], FrameBefore(95, y));
    // The span's last pixels carry the box's last column.
    EXPECT_EQ(first[y * kWidth + 220], FrameBefore(218, y));
    EXPECT_EQ(first[y * kWidth + 221], FrameBefore(219, y));
  }
}

TEST_F(ClosingZoomTest, LastStepIsOneRowFromTheBoxTop) {
  effects::ClosingZoom();
  // Not frames_.back(), which is the black frame that follows the last step.
  const std::vector<uint8_t>& last_step = frames_[effects::kZoomSteps - 1];
  EXPECT_EQ(DrawnBox(last_step.data()), (PixelBox{155, 100, 161, 100}));
  EXPECT_EQ(last_step[100 * kWidth + 155], FrameBefore(95, 40));
}

// The right edge here is the box's own, 220 and 160, where the drawn frames reach 221 and 161.
// Thirty moves of 2 pixels separate the two boxes: 95 + 60 = 155 and 160 - 60 = 100.
TEST(ZoomStepBox, RunsFromTheZoomBoxToASingleRow) {
  const effects::ZoomBox first = effects::ZoomStepBox(0);
  const effects::ZoomBox last = effects::ZoomStepBox(effects::kZoomSteps - 1);
  EXPECT_EQ((std::array{first.left, first.top, first.right, first.bottom}),
            (std::array<int16_t, 4>{95, 40, 220, 160}));
  EXPECT_EQ((std::array{last.left, last.top, last.right, last.bottom}),
            (std::array<int16_t, 4>{155, 100, 160, 100}));
}

}  // namespace
}  // namespace effects_testing
