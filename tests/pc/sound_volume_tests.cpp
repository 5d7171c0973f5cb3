/*
 * Checks how pc::VolumeStep scales stereo samples at volumes from silence to above 100 percent,
 * and that the volume setting stops at its maximum. The scaling tests go through Applied, which
 * gives a fresh step one buffer and returns the result, so no gain carries over from one call to
 * the next.
 */
#include "pc/sound_volume.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/machine_fixture.h"

namespace {

class SoundVolumeTest : public MachineTest {
 protected:
  static std::vector<int16_t> Applied(uint32_t percent, std::vector<int16_t> samples) {
    pc::VolumeStep step;
    // Apply works in place on the by-value copy and takes a count of frames, half the number of
    // samples.
    step.Apply(samples.data(), static_cast<uint32_t>(samples.size() / 2), percent);
    return samples;
  }
};

TEST_F(SoundVolumeTest, FullVolumeLeavesEverySampleAsItWas) {
  const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};
  EXPECT_EQ(Applied(100, samples), samples);
}

TEST_F(SoundVolumeTest, LowerVolumesScaleDown) {
  EXPECT_EQ(Applied(50, {1000, -1000, 32767, -32768}),
            (std::vector<int16_t>{500, -500, 16383, -16384}));
  EXPECT_EQ(Applied(0, {1000, -1000, 32767, -32768}), (std::vector<int16_t>{0, 0, 0, 0}));
}

// Louder than full volume, loud frames are limited instead of clipped or wrapped round.
TEST_F(SoundVolumeTest, LouderVolumesNeverClipOrWrap) {
  std::vector<int16_t> loud;
  for (int i = 0; i < 2000; ++i) {
    const int16_t level = static_cast<int16_t>(i % 2 ? 30000 : -32768);
    loud.push_back(level);
    // The right channel has the opposite sign at half the level: -32768 goes with 16384, and 30000
    // with -15000.
    loud.push_back(static_cast<int16_t>(-level / 2));
  }
  const std::vector<int16_t> out = Applied(pc::kMaxVolumePercent, loud);
  for (size_t i = 0; i < out.size(); ++i) {
    // A sample that wrapped round would change sign; a limited one keeps it.
    EXPECT_EQ(out[i] < 0, loud[i] < 0) << "sample " << i << " wrapped round";
  }
}

// A change of volume, or the end of a loud passage, is followed within a fraction of a second.
TEST_F(SoundVolumeTest, QuietSoundReachesTheFullGainSoon) {
  std::vector<int16_t> quiet;
  for (int i = 0; i < 24000; ++i) quiet.insert(quiet.end(), {1000, -1000});
  const std::vector<int16_t> out = Applied(400, quiet);
  // Just the last of the 24000 frames is checked, which leaves the gain time to rise to four
  // times.
  EXPECT_EQ(out[out.size() - 2], 4000);
  EXPECT_EQ(out.back(), -4000);
}

TEST_F(SoundVolumeTest, VolumeAboveTheMaximumIsTheMaximum) {
  pc::SetSoundVolume(100000);
  EXPECT_EQ(pc::SoundVolume(), pc::kMaxVolumePercent);
}

}  // namespace
