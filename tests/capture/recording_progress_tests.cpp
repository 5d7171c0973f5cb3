// The progress line's text: frames of the total, the time taken, and the time left at the pace
// so far.
#include "capture/recording_progress.h"

#include <gtest/gtest.h>

namespace capture {
namespace {

TEST(RecordingProgress, SaysFramesTimeTakenAndTimeLeft) {
  struct Case {
    uint32_t done, total;
    double seconds;
    const char* line;
  };
  const Case cases[] = {
      {0, 2977, 0.1, "vgashow: frame 0 of 2977, 0:00 elapsed"},
      {1000, 3000, 10, "vgashow: frame 1000 of 3000, 0:10 elapsed, 0:20 left"},
      {2977, 2977, 61.4, "vgashow: frame 2977 of 2977, 1:01 elapsed, 0:00 left"},
      {100, 2977, 5, "vgashow: frame 100 of 2977, 0:05 elapsed, 2:24 left"},
      // Media that run longer than the show: no end promised that has passed.
      {3500, 2977, 70, "vgashow: frame 3500 of 3500, 1:10 elapsed, 0:00 left"},
  };
  for (const Case& c : cases) EXPECT_EQ(DescribeProgress(c.done, c.total, c.seconds), c.line);
}

}  // namespace
}  // namespace capture
