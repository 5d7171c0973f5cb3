/*
 * Checks the spinning plate at three levels: the corner geometry alone, the run of angles over 24
 * turns, and the whole effect watched frame by frame through the front end's on_frame hook.
 * PredictedFrames pairs the angles from AdvanceSpinAngle with draws from a second generator
 * started on the same seed. ExpectedPlate then redraws each predicted frame to compare with the
 * bytes presented. That redraw happens while the effect is still running and uses the same
 * WorkFrame.
 */
#include "effects/spinning_plate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "effects/plate_corners.h"
#include "gfx/frame_buffers.h"
#include "gfx/rotation.h"
#include "gfx/textured_quad.h"
#include "pc/services/keyboard.h"
#include "tests/effects/effect_fixture.h"
#include "tests/support/powered_machine.h"

namespace effects_testing {
namespace {

using effects::PlateCorners;
using effects::PlateTurns;

// The sum of the 24 turn lengths tested below: 11 turns of 52 frames and 13 of 51, 572 + 663.
constexpr int kPlateFrames = 1235;
constexpr int kZoomFrames = 32;  // 31 steps and the black frame

std::vector<PlateTurns> AllTurnCombinations() {
  std::vector<PlateTurns> all;
  // Each bit switches one field in declaration order, so bits = 5 turns on the first and the
  // third.
  for (int bits = 0; bits < 8; ++bits)
    all.push_back({bool(bits & 1), bool(bits & 2), bool(bits & 4)});
  return all;
}

// Also names the parameterized cases, so the result must be unique, not empty and free of spaces:
// screen with horizontal gives "screen_horizontal", and no turn at all gives "none".
std::string Describe(PlateTurns t) {
  std::string turns;
  for (const auto& [on, name] : {std::pair{t.screen, "screen"},
                                 {t.vertical_axis, "vertical"},
                                 {t.horizontal_axis, "horizontal"}}) {
    if (on) turns += (turns.empty() ? "" : "_") + std::string(name);
  }
  return turns.empty() ? "none" : turns;
}

// The generator as the platform documents it, for predicting the plate's draws.
class ReferenceRandom {
 public:
  explicit ReferenceRandom(uint32_t seed) : seed_(seed) {}
  uint16_t Below(uint16_t n) {
    // The unsigned product wraps at 32 bits, which the sequence depends on. From seed 1 the first
    // step gives 134775814, whose upper half is 2056; 2056 % 3 is 1, so the first draw turns the
    // screen axis on.
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<uint16_t>((seed_ >> 16) % n);
  }
  PlateTurns Turns() {
    PlateTurns t;
    // Three draws in a fixed order, each leaving its turn off only on a 2. Reordering them would
    // hand each axis another axis's number.
    t.screen = Below(3) != 2;
    t.vertical_axis = Below(3) != 2;
    t.horizontal_axis = Below(3) != 2;
    return t;
  }

 private:
  uint32_t seed_;
};

// The angle and the turns of every frame the plate draws, with the draws `seed` gives.
struct PlateFrame {
  int16_t angle;
  PlateTurns turns;
  int turn_number;
};

std::vector<PlateFrame> PredictedFrames(uint32_t seed) {
  ReferenceRandom random(seed);
  std::vector<PlateFrame> frames;
  int16_t angle = 0;
  PlateTurns turns;
  int turn_number = 0;
  while (turn_number < 24) {
    // The frame is recorded before the angle advances, so turn 0 starts at angle 0 with the
    // default turns and uses no draw. The draw made as turn 23 ends shows in no frame.
    frames.push_back({angle, turns, turn_number});
    if (effects::AdvanceSpinAngle(angle)) {
      turns = random.Turns();
      ++turn_number;
    }
  }
  return frames;
}

// The plate of one frame drawn again, as the frame should show it. The fill draws only into
// the WorkFrame, so the frame just presented is put back afterwards.
std::vector<uint8_t> ExpectedPlate(const PlateFrame& f, const uint8_t* presented) {
  const PlateCorners c = effects::ProjectPlateCorners(f.angle, f.turns);
  // Starting from black keeps anything the WorkFrame held outside the quad out of the expected
  // frame.
  std::memset(gfx::WorkFrame, 0, gfx::kFrameBytes);
  gfx::FillTexturedQuad(c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y, 197, 158);
  std::vector<uint8_t> expected(gfx::WorkFrame, gfx::WorkFrame + gfx::kFrameBytes);
  std::memcpy(gfx::WorkFrame, presented, gfx::kFrameBytes);
  return expected;
}

TEST(PlateCorners, AtRestTheSquareStandsInTheMiddle) {
  for (int16_t angle : {0, 7, 180, 357, 360}) {
    const PlateCorners c = effects::ProjectPlateCorners(angle, PlateTurns{});
    SCOPED_TRACE(angle);
    // Top left, top right, bottom right, bottom left: a square 68 pixels wide centred on (150,
    // 92), whatever the angle, because no turn is on.
    EXPECT_EQ((std::array{c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y}),
              (std::array<int16_t, 8>{116, 58, 184, 58, 184, 126, 116, 126}));
  }
}

class PlateGeometry : public ::testing::TestWithParam<PlateTurns> {
 protected:
  // The projection looks up its angles in these tables, and this fixture does not go through
  // EffectTest, which would have built them.
  void SetUp() override { gfx::BuildAngleTables(); }
};

TEST_P(PlateGeometry, EveryAngleStaysInsideTheZoomedRectangle) {
  for (int16_t angle = 0; angle <= 360; ++angle) {
    for (const auto& p : effects::ProjectPlateCorners(angle, GetParam())) {
      ASSERT_TRUE(p.x >= 99 && p.x <= 201 && p.y >= 40 && p.y <= 143)
          << "angle " << angle << ": (" << p.x << ", " << p.y << ")";
    }
  }
}

TEST_P(PlateGeometry, AngleOf360TurnsLikeZero) {
  const PlateCorners at_360 = effects::ProjectPlateCorners(360, GetParam());
  const PlateCorners at_0 = effects::ProjectPlateCorners(0, GetParam());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(at_360[i].x, at_0[i].x);
    EXPECT_EQ(at_360[i].y, at_0[i].y);
  }
  // The projection for 0 came last, so this reads the angle that call left.
  EXPECT_EQ(gfx::RotationAngle, 0);
}

INSTANTIATE_TEST_SUITE_P(AllTurns, PlateGeometry, ::testing::ValuesIn(AllTurnCombinations()),
                         [](const auto& info) { return Describe(info.param); });

TEST(PlateSpin, TurnsLastFiftyTwoOrFiftyOneFrames) {
  // The lengths fit a step of 7 degrees with 360 taken off once it is passed. 0 to 357 makes 52
  // frames, 364 carries on as 4, and 4 to 354 makes 51; the seventh turn starts at 3 and lands on
  // 360 exactly.
  const std::vector<int> expected_lengths = {52, 51, 52, 51, 52, 51, 52, 51, 51, 52, 51, 52,
                                             51, 52, 51, 51, 52, 51, 52, 51, 52, 51, 51, 52};
  std::vector<int> lengths;
  int16_t angle = 0;
  int frames_in_turn = 0;
  bool drew_360 = false;
  while (lengths.size() < 24) {
    // Looked at before the advance, while angle is still the one a frame would be drawn with.
    drew_360 |= angle == 360;
    ++frames_in_turn;
    if (effects::AdvanceSpinAngle(angle)) {
      ASSERT_TRUE(angle >= 1 && angle <= 360) << angle;
      lengths.push_back(frames_in_turn);
      frames_in_turn = 0;
    }
  }
  EXPECT_EQ(lengths, expected_lengths);
  EXPECT_TRUE(drew_360);
}

class SpinningPlateTest : public PatternedPictureTest {};

TEST_F(SpinningPlateTest, DrawsEveryFrameThenZooms) {
  std::vector<uint8_t> first_frame;
  int identical_to_first = 0;
  front_end_.on_frame = [&](int index, const uint8_t* video) {
    if (index == 0) first_frame.assign(video, video + gfx::kFrameBytes);
    // The first turn is 52 frames at rest, so all of them, frame 0 included, must equal frame 0.
    // The index limit keeps a later frame that happens to look the same out of the count.
    if (index < 52 && std::equal(first_frame.begin(), first_frame.end(), video)) {
      ++identical_to_first;
    }
  };
  effects::SpinningPlate();
  EXPECT_EQ(front_end_.frames, kPlateFrames + kZoomFrames);
  // The zoom's 31 waits are the only ones.
  EXPECT_EQ(std::count(front_end_.events.begin(), front_end_.events.end(), 'D'), 31);
  // The position in the log equals the number of entries before it: 1235, one for each plate
  // frame, so no delay falls among them.
  EXPECT_EQ(front_end_.events.find('D'), size_t{kPlateFrames});
  EXPECT_EQ(identical_to_first, 52);
  // The fill reaches one column past the right corners at x = 184, while the bottom row is that of
  // the corners.
  EXPECT_EQ(DrawnBox(first_frame.data()), (PixelBox{116, 58, 185, 126}));
}

TEST_F(SpinningPlateTest, EachTurnFollowsTheDrawsOfItsSeed) {
  const std::vector<PlateFrame> predicted = PredictedFrames(kSeed);
  ASSERT_EQ(predicted.size(), size_t{kPlateFrames});
  front_end_.on_frame = [&](int index, const uint8_t* video) {
    // The zoom's frames have no entry in predicted. A failed ASSERT leaves only this lambda and
    // the effect runs on, so HasFailure keeps one mismatch from being reported again for each
    // later frame.
    if (index >= kPlateFrames || HasFailure()) return;
    const PlateFrame& f = predicted[index];
    ASSERT_TRUE(std::equal(video, video + gfx::kFrameBytes, ExpectedPlate(f, video).begin()))
        << "frame " << index << ", turn " << f.turn_number << ", angle " << f.angle << ", turns "
        << Describe(f.turns);
  };
  effects::SpinningPlate();
}

// A seed whose draws turn everything off for some turn after the first, and that turn.
std::pair<uint32_t, int> SeedWithAFlatTurn() {
  for (uint32_t seed = 1;; ++seed) {
    ReferenceRandom random(seed);
    // Turn 1 takes the first three draws, as in PredictedFrames, so the number returned can be
    // compared with turn_number directly. All three draws come up 2 in about one turn of 27, so
    // the search ends after few seeds.
    for (int turn = 1; turn < 24; ++turn) {
      const PlateTurns t = random.Turns();
      if (!t.screen && !t.vertical_axis && !t.horizontal_axis) return {seed, turn};
    }
  }
}

TEST_F(SpinningPlateTest, ATurnWithEveryDrawAtTwoStandsStill) {
  const auto [seed, flat_turn] = SeedWithAFlatTurn();
  pc::MachineOptions options;
  options.sound = false;
  options.random_seed = seed;
  // Powers the machine on again with the seed just found, in place of the kSeed that SetUp gave
  // it.
  support::PowerOn(options);
  pc::SetFrontEnd(&front_end_);
  const std::vector<PlateFrame> predicted = PredictedFrames(seed);
  std::vector<uint8_t> rest_frame;
  int still_frames = 0;
  int frames_in_flat_turn = 0;
  front_end_.on_frame = [&](int index, const uint8_t* video) {
    if (index == 0) rest_frame.assign(video, video + gfx::kFrameBytes);
    if (index >= kPlateFrames || predicted[index].turn_number != flat_turn) return;
    ++frames_in_flat_turn;
    if (std::equal(rest_frame.begin(), rest_frame.end(), video)) ++still_frames;
  };
  effects::SpinningPlate();
  // Without a minimum, a flat turn that was never reached would pass the next check as 0 == 0.
  EXPECT_GE(frames_in_flat_turn, 51) << "seed " << seed << ", turn " << flat_turn;
  EXPECT_EQ(still_frames, frames_in_flat_turn);
}

TEST_F(SpinningPlateTest, LeavesThePictureAndANeutralKeyWithoutReadingKeys) {
  runtime::LastKey = runtime::kEscKey;
  // An Esc left waiting in the queue: the effect must reset LastKey itself and still not take this
  // key.
  pc::QueueKey({27, 0x01});
  effects::SpinningPlate();
  EXPECT_EQ(runtime::LastKey, runtime::kNeutralKey);
  EXPECT_TRUE(pc::KeyWaiting());
  EXPECT_EQ(PictureBytes(), picture_before_);
  EXPECT_EQ(FrameBytes(gfx::SavedFrame), picture_before_);
  // The zoom ends on its black frame, so both the buffer and the screen are empty afterwards.
  EXPECT_FALSE(DrawnBox(gfx::WorkFrame).has_value());
  EXPECT_FALSE(DrawnBox(pc::VideoMemory()).has_value());
}

}  // namespace
}  // namespace effects_testing
