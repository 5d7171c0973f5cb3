/*
 * Checks the wave twist from its parts up to the whole effect. WaveLineEnds is tested for where
 * each line runs, AdvanceWave for the order of phases and angles, and DrawWaveBand against a
 * simple model of the thick line. ScheduledFrames replays the schedule without drawing, and its
 * list tells the later tests which phase each presented frame belongs to. The tests of the whole
 * effect read two packed pictures from a stream file, so they also check how far the stream was
 * read and which buffer each picture ends in.
 */
#include "effects/wave_twist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "effects/wave_lines.h"
#include "gfx/rotation.h"
#include "pc/services/files.h"
#include "pc/services/video.h"
#include "runtime/data_stream.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/packed_pictures.h"
#include "tests/gfx/frame_comparison.h"
#include "tests/gfx/thick_line_model.h"

namespace effects_testing {
namespace {

using effects::ScreenLine;

// One phase of 73 frames and eleven of 72: 73 + 792.
constexpr int kWaveFrames = 865;

struct WaveCase {
  int16_t phase;
  int16_t angle;
  int16_t line;
  ScreenLine ends;
};

class WaveGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::BuildAngleTables();
    // WaveLineEnds takes the sideways shift of phase 0 from this table, so it has to be filled
    // before any line is computed.
    gfx::BuildWobbleTable(20, 1.3);
  }
};

TEST_F(WaveGeometry, EveryLineEndStaysWhereItsThirdRowFits) {
  for (int16_t phase = 0; phase < effects::kWavePhases; ++phase) {
    for (int16_t angle = 0; angle <= 360; ++angle) {
      for (int16_t line = 0; line < effects::kWaveLines; ++line) {
        const ScreenLine l = effects::WaveLineEnds(phase, angle, line);
        for (const auto& p : {l.from, l.to}) {
          // A line covers the row of its end and the two below it, so y = 193 reaches row 195 of
          // the 200.
          ASSERT_TRUE(p.x >= 47 && p.x <= 249 && p.y >= 7 && p.y <= 193)
              << "phase " << phase << ", angle " << angle << ", line " << line << ": (" << p.x
              << ", " << p.y << ")";
        }
      }
    }
  }
}

TEST_F(WaveGeometry, FoldsAsThePhasesDescribe) {
  const std::vector<WaveCase> cases = {
      // Twist: at 90 degrees every line runs from (115 + l, 55 + l) into (205, 35).
      {1, 90, 0, {{115, 55}, {205, 35}}},
      {1, 90, 96, {{211, 151}, {205, 35}}},
      {1, 180, 0, {{95, 125}, {205, 125}}},
      {1, 180, 96, {{95, 29}, {205, 29}}},
      {1, 270, 1, {{184, 56}, {205, 145}}},
      {1, 360, 50, {{95, 105}, {205, 105}}},
      // Even lines fan out from (205, 35), odd ones from (95, 145); at 180 all on x = 95.
      {2, 90, 0, {{205, 35}, {115, 55}}},
      {2, 90, 1, {{95, 145}, {116, 56}}},
      {2, 180, 0, {{95, 125}, {95, 55}}},
      {2, 180, 95, {{95, 30}, {95, 150}}},
      // Even lines fold into (205, 35) at 90 and (205, 145) at 270; odd lines the other way.
      {3, 90, 0, {{115, 55}, {205, 35}}},
      {3, 90, 1, {{184, 56}, {205, 145}}},
      {3, 270, 2, {{183, 57}, {205, 145}}},
      {3, 270, 95, {{210, 150}, {205, 35}}},
  };
  for (const WaveCase& c : cases) {
    const ScreenLine l = effects::WaveLineEnds(c.phase, c.angle, c.line);
    EXPECT_EQ((std::array{l.from.x, l.from.y, l.to.x, l.to.y}),
              (std::array{c.ends.from.x, c.ends.from.y, c.ends.to.x, c.ends.to.y}))
        << "phase " << c.phase << ", angle " << c.angle << ", line " << c.line;
    // WaveLineEnds leaves the angle it was given in RotationAngle, with 360 kept as 360 and not
    // turned into 0.
    EXPECT_EQ(gfx::RotationAngle, c.angle);
  }
}

TEST_F(WaveGeometry, TheWaveShiftsLinesSidewaysByTheWobble) {
  for (int16_t angle : {0, 5, 180, 355, 360}) {
    for (int16_t line = 0; line < effects::kWaveLines; ++line) {
      const ScreenLine l = effects::WaveLineEnds(0, angle, line);
      // The index is the angle plus the line, so the wobble travels down the band as the angle
      // grows. The highest entry read is 360 + 96 = 456. A shift of 15 moves both ends alike, to x
      // = 110 and 220.
      const int16_t shift = gfx::WobbleTable[angle + line];
      ASSERT_EQ((std::array{l.from.x, l.from.y, l.to.x, l.to.y}),
                (std::array<int16_t, 4>{
                    static_cast<int16_t>(95 + shift), static_cast<int16_t>(55 + line),
                    static_cast<int16_t>(205 + shift), static_cast<int16_t>(55 + line)}))
          << "angle " << angle << ", line " << line;
    }
  }
}

TEST(WaveTextures, OnlyEvenLinesOfTheAlternatingPhasesShowTheSecondPicture) {
  for (int16_t phase = 0; phase < effects::kWavePhases; ++phase) {
    for (int16_t line = 0; line < 4; ++line) {
      EXPECT_EQ(effects::WaveLineShowsSecondPicture(phase, line), phase >= 2 && line % 2 == 0)
          << "phase " << phase << ", line " << line;
    }
  }
}

struct WaveFrame {
  int16_t phase;
  int16_t angle;
};

std::vector<WaveFrame> ScheduledFrames() {
  std::vector<WaveFrame> frames;
  int16_t angle = 0;
  effects::WaveSchedule schedule;
  // The state is recorded before each advance, so the starting state counts as a frame, and the
  // state left when AdvanceWave returns false does not.
  do frames.push_back({schedule.phase, angle});
  while (effects::AdvanceWave(angle, schedule));
  return frames;
}

TEST(WaveSchedule, TwelvePhasesOf72FramesAfterAFirstOf73) {
  const std::vector<WaveFrame> frames = ScheduledFrames();
  EXPECT_EQ(frames.size(), size_t{kWaveFrames});
  std::vector<int> phases, lengths;
  std::vector<int16_t> first_angles, last_angles;
  for (size_t i = 0; i < frames.size(); ++i) {
    // Splits the list into runs of one phase. This works because a phase is always followed by a
    // different one, even where 3 goes back to 0.
    if (i == 0 || frames[i].phase != frames[i - 1].phase) {
      phases.push_back(frames[i].phase);
      lengths.push_back(0);
      first_angles.push_back(frames[i].angle);
      // A placeholder: each frame of the run overwrites it below, so the run's last angle remains.
      last_angles.push_back(0);
    }
    ++lengths.back();
    last_angles.back() = frames[i].angle;
  }
  EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}));
  std::vector<int> expected_lengths(12, 72);
  // Steps of 5 degrees from 0 to 360 make 73 frames. The advance past 360 carries 365 on as 5, and
  // 5 to 360 makes 72.
  expected_lengths[0] = 73;
  EXPECT_EQ(lengths, expected_lengths);
  // Later phases start already turned by 5 degrees; every phase ends on 360 itself.
  std::vector<int16_t> expected_firsts(12, 5);
  expected_firsts[0] = 0;
  EXPECT_EQ(first_angles, expected_firsts);
  EXPECT_EQ(last_angles, std::vector<int16_t>(12, 360));
}

TEST(WaveSchedule, EndsWithTheAngleAtFive) {
  int16_t angle = 0;
  effects::WaveSchedule schedule;
  while (effects::AdvanceWave(angle, schedule)) {
  }
  // The last frame is drawn at 360; the advance that ends the schedule still carries the angle on
  // to 5. Twelve phases in rounds of four give the 3 cycles.
  EXPECT_EQ(angle, 5);
  EXPECT_EQ(schedule.cycles, 3);
}

// Each phase and angle the schedule shows, drawn by the band and by the thick line's model
// from the same ends: the fast walk leaves every byte as pairs written one at a time would.
TEST_F(PatternedPictureTest, EveryScheduledBandMatchesTheThickLineModel) {
  // The Picture already holds colours 1 to 200 changing at every pixel. A different pattern here
  // makes a line drawn from the wrong picture show up.
  FillPattern(gfx::SavedFrame, 101, 100, 3);
  gfx::BuildWobbleTable(20, 1.3);
  std::set<std::pair<int16_t, int16_t>> drawn;
  for (const WaveFrame& f : ScheduledFrames()) {
    // The schedule goes through its phases three times, so most pairs come back. Of the 865 frames
    // 289 are distinct: 73 for phase 0 and 72 for each of the others.
    if (!drawn.insert({f.phase, f.angle}).second) continue;
    std::fill(gfx::WorkFrame, gfx::WorkFrame + gfx::kFrameBytes, 0);
    effects::DrawWaveBand(f.phase, f.angle);
    std::vector<uint8_t> expected(gfx::kFrameBytes, 0);
    // The lines go in rising order because they overlap: where two cover the same pixel, the later
    // one stays.
    for (int16_t line = 0; line < effects::kWaveLines; ++line) {
      const ScreenLine l = effects::WaveLineEnds(f.phase, f.angle, line);
      const uint8_t* texture =
          effects::WaveLineShowsSecondPicture(f.phase, line) ? gfx::Picture() : gfx::SavedFrame;
      gfx::ModelThickLine(static_cast<uint16_t>(line * 640), l.from.x, l.from.y, l.to.x, l.to.y,
                          expected.data(), texture, 160);
    }
    ASSERT_EQ(FrameBytes(gfx::WorkFrame), expected) << "phase " << f.phase << ", angle " << f.angle;
  }
}

// Colours 1..100 in the first picture and 101..200 in the second, so a frame tells which
// picture each pixel came from. Runs of 8 keep the packed blocks within their sizes.
constexpr int kFirstColours = 1;
// Also the dividing line when pixels are counted: below it a drawn pixel belongs to the first
// picture, from it upward to the second.
constexpr int kSecondColours = 101;
constexpr uint16_t kFirstBlockBytes = 31417;
constexpr uint16_t kSecondBlockBytes = 31256;
// Stands directly after the two padded blocks, at byte 31417 + 31256 = 62673. Reading it back
// after the effect shows that exactly both blocks were consumed.
const std::string kAfterBlocks = "next";

// Keeps both pictures in decoded form next to the packed stream, so a test can compare the buffers
// with what should have been unpacked. The stream is open and at its start when a test begins.
class WaveTwistTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    first_ = DecodedPicture(kFirstColours, 5, 8);
    second_ = DecodedPicture(kSecondColours, 11, 8);
    stream_.emplace(
        std::vector{PackedBlock(first_, kFirstBlockBytes), PackedBlock(second_, kSecondBlockBytes)},
        kAfterBlocks);
    pc::OpenFile(runtime::DataStream, stream_->Path());
    ASSERT_EQ(pc::TakeFileError(), 0);
  }

  void TearDown() override {
    // The file is closed first, because resetting stream_ removes it from the disk.
    pc::CloseFile(runtime::DataStream);
    stream_.reset();
    EffectTest::TearDown();
  }

  // Reads from wherever the stream now stands and moves it on, so a second call returns the bytes
  // after these. The count must fit in 16 bits.
  std::string NextStreamBytes(size_t count) {
    std::string bytes(count, '\0');
    pc::ReadFile(runtime::DataStream, bytes.data(), static_cast<uint16_t>(count));
    return bytes;
  }

  std::vector<uint8_t> first_;
  std::vector<uint8_t> second_;
  std::optional<StreamFile> stream_;
};

TEST_F(WaveTwistTest, LeavesBothPicturesTheSecondPaletteAndTheStreamPastThem) {
  std::vector<uint8_t> palette_at_first_frame;
  front_end_.on_frame = [&](int index, const uint8_t*) {
    // Taken at the first present, to show that the second picture's palette is set before anything
    // is seen and not only by the end.
    if (index == 0) palette_at_first_frame.assign(pc::DacPalette(), pc::DacPalette() + 768);
  };
  effects::WaveTwist();
  EXPECT_EQ(front_end_.frames, kWaveFrames);
  EXPECT_EQ(front_end_.DelayedMilliseconds(), 0u);
  const std::vector<uint8_t> second_palette(second_.begin(), second_.begin() + 768);
  EXPECT_EQ(palette_at_first_frame, second_palette);
  EXPECT_EQ(std::vector<uint8_t>(gfx::DecodeBuffer, gfx::DecodeBuffer + gfx::kDecodedBytes),
            second_);
  // The first picture survives only as pixels in the SavedFrame, without its palette; the
  // DecodeBuffer it was unpacked through now holds the second.
  EXPECT_EQ(FrameBytes(gfx::SavedFrame),
            std::vector<uint8_t>(first_.begin() + gfx::kPaletteBytes, first_.end()));
  EXPECT_EQ(gfx::PackedBuffer, nullptr);
  EXPECT_EQ(NextStreamBytes(kAfterBlocks.size()), kAfterBlocks);
  // One step beyond the 360 of the last frame drawn, as in EndsWithTheAngleAtFive.
  EXPECT_EQ(gfx::RotationAngle, 5);
  EXPECT_EQ(runtime::LastKey, runtime::kNeutralKey);
  // One sample entry, enough to show that the effect built the table. EscOnEntryChangesNothing
  // plants a value in the same entry.
  EXPECT_EQ(gfx::WobbleTable[45], 15);
  // The last frame stays on the screen.
  EXPECT_EQ(FrameBytes(pc::VideoMemory()), FrameBytes(gfx::WorkFrame));
  // Two black frames would also be equal, so the comparison above needs this one.
  EXPECT_TRUE(DrawnBox(gfx::WorkFrame).has_value());
}

TEST_F(WaveTwistTest, TheSecondPictureShowsOnlyInTheAlternatingPhases) {
  const std::vector<WaveFrame> scheduled = ScheduledFrames();

  front_end_.on_frame = [&](int index, const uint8_t* video) {
    if (index >= static_cast<int>(scheduled.size())) return;
    int from_first = 0;
    int from_second = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
      // Colour 0 is the background. Neither picture contains it, so each remaining pixel came from
      // one of the two.
      if (video[i] == 0) continue;
      ++(video[i] < kSecondColours ? from_first : from_second);
    }
    // In the alternating phases the second picture's lines may hide all of the first's.
    if (scheduled[index].phase >= 2) {
      ASSERT_GT(from_second, 0) << "frame " << index;
    } else {
      // Phases 0 and 1 draw every line from the first picture, so a single pixel of 101 or above
      // is an error.
      ASSERT_GT(from_first, 0) << "frame " << index;
      ASSERT_EQ(from_second, 0) << "frame " << index;
    }
  };
  effects::WaveTwist();
}

TEST_F(WaveTwistTest, FirstFrameIsTheFlatBandAtAngleZero) {
  std::optional<PixelBox> first_box;
  front_end_.on_frame = [&](int index, const uint8_t* video) {
    if (index == 0) first_box = DrawnBox(video);
  };
  effects::WaveTwist();
  ASSERT_TRUE(first_box.has_value());
  // Rows 55..151, each line three rows thick; shifted sideways by at most 15.
  EXPECT_EQ(first_box->top, 55);
  // The last line, 96, starts at row 55 + 96 = 151 and covers two more.
  EXPECT_EQ(first_box->bottom, 153);
  // Only limits can be given for the sides, since each line takes its own shift from the table.
  // The right limit starts from 206 because a line reaches one pixel past its end at 205.
  EXPECT_GE(first_box->left, 95 - 15);
  EXPECT_LE(first_box->right, 206 + 15);
}

TEST_F(WaveTwistTest, EscOnEntryChangesNothing) {
  runtime::LastKey = runtime::kEscKey;
  // A marker unlike the 15 the effect would put there, so rebuilding the table could not go
  // unnoticed.
  gfx::WobbleTable[45] = 99;
  const std::vector<uint8_t> dac_before(pc::DacPalette(), pc::DacPalette() + 768);
  // Colours 7 to 9 in a pattern neither stream picture has, so a copy made into the SavedFrame
  // would change it.
  FillPattern(gfx::SavedFrame, 7, 3);
  const std::vector<uint8_t> saved_before = FrameBytes(gfx::SavedFrame);
  // The whole buffer is kept, including the part beyond the decoded picture, so that reading or
  // unpacking anything into it would show.
  const std::vector<uint8_t> decode_before(gfx::DecodeBuffer,
                                           gfx::DecodeBuffer + gfx::kDecodeBufferBytes);
  effects::WaveTwist();
  EXPECT_EQ(front_end_.frames, 0);
  EXPECT_EQ(runtime::LastKey, runtime::kEscKey);
  EXPECT_EQ(gfx::WobbleTable[45], 99);
  EXPECT_EQ(std::vector<uint8_t>(pc::DacPalette(), pc::DacPalette() + 768), dac_before);
  EXPECT_EQ(FrameBytes(gfx::SavedFrame), saved_before);
  EXPECT_EQ(std::vector<uint8_t>(gfx::DecodeBuffer, gfx::DecodeBuffer + gfx::kDecodeBufferBytes),
            decode_before);
  // The stream still stands at the first wave picture.
  const std::vector<uint8_t> block = PackedBlock(first_, kFirstBlockBytes);
  // Packing the same picture again gives the bytes the file begins with. Had the effect read a
  // block before looking at LastKey, the stream would stand further on.
  EXPECT_EQ(NextStreamBytes(4), std::string(block.begin(), block.begin() + 4));
}

}  // namespace
}  // namespace effects_testing
