/*
 * Tests a ribbon that tumbles and swings at three levels: the formulas for its position, the
 * schedule of its angles, and the whole effect as seen in the presented frames. The schedule comes
 * from stepping AdvanceRibbon until it reports the end, and the same list feeds the range check on
 * the line ends. The geometry needs the angle and wobble tables built beforehand and leaves its
 * angle in gfx::RotationAngle, which some tests read back.
 */
#include "effects/rotating_ribbon.h"

#include <gtest/gtest.h>

#include "effects/draw_ribbon.h"
#include "effects/ribbon_lines.h"
#include "gfx/rotation.h"
#include "tests/effects/effect_fixture.h"

namespace effects_testing {
namespace {

using effects::RibbonMotion;
using effects::ScreenLine;

constexpr int kRibbonFrames = 811;
// The zoom presents 31 steps and then one black frame.
constexpr int kZoomFrames = 32;

class RibbonGeometry : public ::testing::Test {
 protected:
  // The geometry needs only these tables, not a machine. The line ends expected below hold for
  // these wobble arguments.
  void SetUp() override {
    gfx::BuildAngleTables();
    gfx::BuildWobbleTable(30, 1.5);
  }
};

// The expected offsets are 50 * sin(B) rounded down and then negated: at 4 degrees 3.49 becomes 3
// and so -3, while at 356 degrees -3.49 becomes -4 and so 4.
TEST_F(RibbonGeometry, SwingOffsetRoundsDown) {
  const std::vector<std::pair<int16_t, int16_t>> cases = {{0, 0},    {4, -3},  {90, -50}, {180, 0},
                                                          {270, 50}, {356, 4}, {360, 0}};
  for (const auto& [swing_angle, offset] : cases) {
    EXPECT_EQ(effects::RibbonSwingOffset(swing_angle), offset) << "B = " << swing_angle;
    // The angle is left as passed in; 360 is not reduced to 0.
    EXPECT_EQ(gfx::RotationAngle, swing_angle);
  }
}

struct RibbonCase {
  int16_t tumble_angle;
  int16_t line;
  ScreenLine ends;
};

TEST_F(RibbonGeometry, LinesAtRestAndUpsideDown) {
  // The drawn ends, the wobble included (0 at line 0, 13 at line 70, -20 at line 140).
  const std::vector<RibbonCase> cases = {
      {0, 0, {{133, 77}, {197, 77}}},
      {0, 70, {{120, 109}, {210, 109}}},
      {0, 140, {{153, 142}, {177, 142}}},
      {180, 0, {{197, 113}, {133, 113}}},
  };
  for (const RibbonCase& c : cases) {
    const ScreenLine l = effects::RibbonLineEnds(c.tumble_angle, 165, c.line);
    EXPECT_EQ((std::array{l.from.x, l.from.y, l.to.x, l.to.y}),
              (std::array{c.ends.from.x, c.ends.from.y, c.ends.to.x, c.ends.to.y}))
        << "A = " << c.tumble_angle << ", line " << c.line;
    EXPECT_EQ(gfx::RotationAngle, c.tumble_angle);
  }
}

// The angles of every frame the ribbon draws.
std::vector<RibbonMotion> ScheduledFrames() {
  std::vector<RibbonMotion> frames;
  RibbonMotion motion;
  // The starting angles are a frame too, so the motion is stored before it is advanced. The state
  // left when AdvanceRibbon returns false is not drawn and not stored.
  do frames.push_back(motion);
  while (effects::AdvanceRibbon(motion));
  return frames;
}

TEST(RibbonMotion, NineSwingsAfterAFirstOf91Frames) {
  const std::vector<RibbonMotion> frames = ScheduledFrames();
  EXPECT_EQ(frames.size(), size_t{kRibbonFrames});
  int first_swing_frames = 0;
  bool tumble_at_360 = false;
  for (const RibbonMotion& m : frames) {
    // The comparison adds 1 for each frame of swing 0. With 91 frames there, the other eight
    // swings share 811 - 91 = 720 frames.
    first_swing_frames += m.swings == 0;
    // Both angles may reach 360 and be drawn there instead of wrapping to 0 first.
    tumble_at_360 |= m.tumble_angle == 360;
    ASSERT_TRUE(m.tumble_angle >= 0 && m.tumble_angle <= 360);
    ASSERT_TRUE(m.swing_angle >= 0 && m.swing_angle <= 360);
  }
  EXPECT_EQ(first_swing_frames, 91);
  EXPECT_TRUE(tumble_at_360);
  EXPECT_EQ(frames.back().swing_angle, 360);
  EXPECT_EQ(frames.back().swings, 8);
}

TEST_F(RibbonGeometry, EveryDrawnLineEndStaysWhereItsThirdRowFits) {
  for (const RibbonMotion& m : ScheduledFrames()) {
    // The swing moves the centre by up to 50 pixels, so it lies between 115 and 215.
    const auto centre_x = static_cast<int16_t>(165 + effects::RibbonSwingOffset(m.swing_angle));
    for (int16_t line = 0; line < effects::kRibbonLines; ++line) {
      const ScreenLine l = effects::RibbonLineEnds(m.tumble_angle, centre_x, line);
      for (const auto& p : {l.from, l.to}) {
        // A line is three rows thick, so an end on row 152 reaches down to row 154.
        ASSERT_TRUE(p.x >= 55 && p.x <= 275 && p.y >= 39 && p.y <= 152)
            << "A = " << m.tumble_angle << ", B = " << m.swing_angle << ", line " << line << ": ("
            << p.x << ", " << p.y << ")";
      }
    }
  }
}

class RotatingRibbonTest : public PatternedPictureTest {};

TEST_F(RotatingRibbonTest, TumblesThenZoomsLeavingThePictureAndTheKey) {
  // A key other than Esc must neither stop the ribbon nor be replaced by it.
  runtime::LastKey = 'a';
  std::optional<PixelBox> first_box;
  front_end_.on_frame = [&](int index, const uint8_t* video) {
    if (index == 0) first_box = DrawnBox(video);
  };
  effects::RotatingRibbon();
  EXPECT_EQ(front_end_.frames, kRibbonFrames + kZoomFrames);
  // The first wait comes only after all 811 ribbon frames: the ribbon does not wait, the zoom
  // does.
  EXPECT_EQ(front_end_.events.find('D'), size_t{kRibbonFrames});
  EXPECT_EQ(runtime::LastKey, 'a');
  EXPECT_EQ(PictureBytes(), picture_before_);
  EXPECT_EQ(FrameBytes(gfx::SavedFrame), picture_before_);
  EXPECT_FALSE(DrawnBox(pc::VideoMemory()).has_value());
  EXPECT_EQ(gfx::WobbleTable[45], 20);
  // At A = B = 0 the first line lies on row 77 and the last on row 142, three rows thick.
  ASSERT_TRUE(first_box.has_value());
  EXPECT_EQ(first_box->top, 77);
  EXPECT_EQ(first_box->bottom, 144);
}

TEST_F(RotatingRibbonTest, EscOnEntryDrawsNothingAndSkipsTheZoom) {
  runtime::LastKey = runtime::kEscKey;
  // A marker: the full run leaves 20 in this entry, so a surviving 99 shows that the table was not
  // rebuilt.
  gfx::WobbleTable[45] = 99;
  effects::RotatingRibbon();
  EXPECT_EQ(front_end_.events, "");
  EXPECT_EQ(runtime::LastKey, runtime::kEscKey);
  EXPECT_EQ(gfx::WobbleTable[45], 99);
  EXPECT_EQ(PictureBytes(), picture_before_);
  EXPECT_FALSE(DrawnBox(pc::VideoMemory()).has_value());
}

TEST_F(RotatingRibbonTest, DrawRibbonDrawsBetweenItsLineEndsAndLeavesTheTumbleAngle) {
  gfx::BuildWobbleTable(30, 1.5);
  const int16_t tumble_angle = 123;
  const int16_t swing_angle = 45;
  const auto centre_x = static_cast<int16_t>(165 + effects::RibbonSwingOffset(swing_angle));
  // The limits start inside out, so the first line end sets all four.
  int top = kHeight, bottom = -1, left = kWidth, right = -1;
  for (int16_t line = 0; line < effects::kRibbonLines; ++line) {
    const ScreenLine l = effects::RibbonLineEnds(tumble_angle, centre_x, line);
    for (const auto& p : {l.from, l.to}) {
      top = std::min<int>(top, p.y);
      bottom = std::max<int>(bottom, p.y + 2);
      left = std::min<int>(left, p.x);
      right = std::max<int>(right, p.x + 1);
    }
  }
  // RibbonLineEnds has just left the tumble angle here. Without this reset the check after
  // DrawRibbon could pass on that old value.
  gfx::RotationAngle = 0;
  effects::DrawRibbon(tumble_angle, swing_angle);
  EXPECT_EQ(gfx::RotationAngle, tumble_angle);
  const std::optional<PixelBox> drawn = DrawnBox(gfx::WorkFrame);
  ASSERT_TRUE(drawn.has_value());
  // Only containment is checked: no pixel may lie beyond the outermost line ends, with their extra
  // column and two extra rows.
  EXPECT_GE(drawn->left, left);
  EXPECT_LE(drawn->right, right);
  EXPECT_GE(drawn->top, top);
  EXPECT_LE(drawn->bottom, bottom);
}

}  // namespace
}  // namespace effects_testing
