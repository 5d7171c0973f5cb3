#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/wav_reading.h"

namespace {

support::WavSound RecordAtVolume(const support::ScratchDirectory& directory,
                                 const std::string& volume) {
  const std::string path = directory.File("volume-" + volume + ".wav");
  const support::ChildEnd end =
      support::RunChild({VGASHOW_PROGRAM, "--headless", "--seed", "1", "--fps", "0", "--volume",
                         volume, "--wav", path});
  EXPECT_EQ(end.code, 0) << end.Output();
  return support::ReadWav(path);
}

// The recording carries the volume as the window plays it: half volume is every sample halved,
// none is silence, and four times never wraps a loud sample round to the other sign.
TEST(Volume, TheRecordingIsHeardAtTheVolumeAsked) {
  const support::ScratchDirectory directory;
  const support::WavSound full = RecordAtVolume(directory, "100");
  const support::WavSound half = RecordAtVolume(directory, "50");
  const support::WavSound none = RecordAtVolume(directory, "0");
  const support::WavSound loud = RecordAtVolume(directory, "400");
  ASSERT_TRUE(full.valid && half.valid && none.valid && loud.valid);
  ASSERT_FALSE(full.Silent());
  ASSERT_EQ(half.samples.size(), full.samples.size());
  ASSERT_EQ(loud.samples.size(), full.samples.size());
  for (size_t i = 0; i < full.samples.size(); ++i) {
    ASSERT_EQ(half.samples[i], full.samples[i] / 2) << "sample " << i;
    ASSERT_FALSE(full.samples[i] > 0 && loud.samples[i] < 0) << "sample " << i;
    ASSERT_FALSE(full.samples[i] < 0 && loud.samples[i] > 0) << "sample " << i;
    ASSERT_GE(std::abs(loud.samples[i]), std::abs(full.samples[i])) << "sample " << i;
  }
  EXPECT_TRUE(none.Silent());
}

}  // namespace
