// The paced page's clocks as arithmetic: the page's clock in uneven steps, the audio output's
// position, and what they make due.
#include "frontends/web/page_clock_arithmetic.h"

#include <gtest/gtest.h>

#include "frontends/web/web_page.h"

namespace frontends {
namespace {

// Browser timers come late by fractions of a millisecond.
constexpr double kUnevenSteps[] = {10.37, 9.81, 16.66, 0.02, 10.5};

TEST(PageClockArithmetic, TheMachineFollowsThePageClockWithinACycleHoweverItSteps) {
  PageClockArithmetic clock(48000);
  double elapsed = 0;
  pc::Cycles cycles = 0;
  for (int i = 0; i < 100000; ++i) {
    const double step = kUnevenSteps[i % 5];
    elapsed += step;
    const pc::Cycles due = clock.MachineCyclesAfter(step);
    ASSERT_GE(due, cycles) << "the machine's clock went back";
    cycles = due;
  }
  EXPECT_NEAR(static_cast<double>(cycles), elapsed * pc::kTimerInputHz / 1000, 1.0);
}

// Without an audio output the sound is pulled by the page's clock: at the rate, whatever the
// steps, or the music would slow by the fractions left behind at each step.
TEST(PageClockArithmetic, WithoutAudioTheSoundKeepsThePageClocksRate) {
  for (const uint32_t rate : {8000u, 22050u, 44100u, 48000u, 192000u}) {
    PageClockArithmetic clock(rate);
    double elapsed = 0;
    for (int i = 0; i < 10000; ++i) {
      const double step = kUnevenSteps[i % 5];
      elapsed += step;
      const uint64_t due = clock.SoundFramesDue(step, page::kNoAudio);
      ASSERT_GE(due, clock.frames_pulled());
      clock.Pulled(static_cast<uint32_t>(due - clock.frames_pulled()));
    }
    EXPECT_NEAR(static_cast<double>(clock.frames_pulled()), elapsed * rate / 1000, 2.0) << rate;
    EXPECT_EQ(clock.PicturePosition(), page::kShowNow) << rate;
  }
}

// Once the output plays, the sound runs 100 ms ahead of what it has played, counted from where
// the page's clock had brought it, and the picture goes with the sample the machine is at.
TEST(PageClockArithmetic, WithAudioTheSoundLeadsTheOutputAndThePictureFollowsIt) {
  PageClockArithmetic clock(48000);
  const uint64_t before = clock.SoundFramesDue(500, page::kNoAudio);
  clock.Pulled(static_cast<uint32_t>(before));
  ASSERT_EQ(before, 24000u);
  const struct {
    int64_t played;
    uint64_t due;
  } steps[] = {{0, 24000 + 4800}, {1024, 24000 + 1024 + 4800}, {48000, 24000 + 48000 + 4800}};
  for (const auto& step : steps) {
    const uint64_t due = clock.SoundFramesDue(10, step.played);
    EXPECT_EQ(due, step.due) << "played " << step.played;
    clock.Pulled(static_cast<uint32_t>(due - clock.frames_pulled()));
    EXPECT_EQ(clock.PicturePosition(), static_cast<int64_t>(due - 24000));
  }
}

}  // namespace
}  // namespace frontends
