// Every front end's frame schedule, as frames completing at given times on a 1 kHz clock.
#include "frontends/frame_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace frontends {
namespace {

// One completed frame: when it was ready, whether the program had waited since the frame before,
// and the time at which it should be shown.
struct Step {
  uint64_t completed_at;
  bool waited;
  uint64_t due;
};

// At 10 frames a second on a 1000-tick clock, places are 100 ticks apart. The wall clock accepts a
// lag of up to 1000: a frame due at 100 keeps its place when ready at 1100 but starts a new
// schedule at 1101. The virtual clock restarts even when 30 ticks late.
TEST(ScheduleFrame, ShowsEachFrameAtItsPlaceAndCatchesUpOnlyAsFarAsTheClockMayLag) {
  constexpr bool kWaited = true;
  const FramePace wall = WallClockPace(10, 1000);
  const FramePace virtual_clock = VirtualClockPace(10, 1000);
  const struct {
    const char* what;
    FramePace pace;
    std::vector<Step> steps;
  } cases[] = {
      {"frames on time wait for their place",
       wall,
       {{5, false, 5}, {20, false, 105}, {150, false, 205}, {300, false, 305}}},
      {"a late frame shows at once and the next ones catch up",
       wall,
       {{0, false, 0}, {130, false, 100}, {150, false, 200}, {310, false, 300}, {320, false, 400}}},
      {"on the virtual clock a late frame starts again from itself",
       virtual_clock,
       {{0, false, 0}, {130, false, 130}, {140, false, 230}, {230, false, 330}}},
      {"a frame late after the program waited starts again from itself",
       wall,
       {{0, false, 0}, {250, kWaited, 250}, {260, false, 350}}},
      {"a wait that leaves the frame on time keeps the schedule",
       wall,
       {{0, false, 0}, {50, kWaited, 100}, {110, false, 200}}},
      {"a second behind still catches up", wall, {{0, false, 0}, {1100, false, 100}}},
      {"further behind starts again", wall, {{0, false, 0}, {1101, false, 1101}}},
      {"places round down and stay exact",
       FramePace{3, 1000, 0},
       {{0, false, 0},
        {0, false, 333},
        {333, false, 666},
        {666, false, 1000},
        {1000, false, 1333}}},
      {"unpaced frames are due as they come",
       WallClockPace(0, 1000),
       {{0, false, 0}, {7, false, 7}, {3000, false, 3000}}},
  };
  for (const auto& test : cases) {
    // The schedule passes from step to step, so the steps of one case depend on their order, while
    // each case starts fresh.
    FrameSchedule schedule;
    for (size_t i = 0; i < test.steps.size(); ++i) {
      const Step& step = test.steps[i];
      const FrameTime time = ScheduleFrame(test.pace, schedule, step.completed_at, step.waited);
      EXPECT_EQ(time.due, step.due) << test.what << ", frame " << i;
      schedule = time.schedule;
    }
  }
}

TEST(ScheduleFrame, IsExactAfterAYearOfNanoseconds) {
  constexpr uint64_t kSecond = 1'000'000'000;
  constexpr uint64_t kYear = 365ull * 24 * 3600;
  const FrameSchedule year_in{true, 7, 35 * kYear - 1};
  // The next frame is number 35 * kYear, exactly one year after the start at 7. The result is
  // above 2^53, where a double could no longer hold the odd 7.
  EXPECT_EQ(ScheduleFrame(WallClockPace(35, kSecond), year_in, 0, false).due, 7 + kYear * kSecond);
}

TEST(FramePacer, KeepsItsScheduleAndMovesItOnByAPause) {
  FramePacer pacer(WallClockPace(10, 1000));
  EXPECT_EQ(pacer.Due(0), 0u);
  EXPECT_EQ(pacer.Due(10), 100u);
  // The next place would have been 200, and the pause moves it to 5200. The frame ready at 5150 is
  // therefore early and not thousands of ticks late.
  pacer.Postpone(5000);
  EXPECT_EQ(pacer.Due(5150), 5200u);
  // The next place is 5300, and a lag of 700 would normally be caught up. After a wait the late
  // frame starts the schedule again at 6000 instead.
  pacer.ProgramWaited();
  EXPECT_EQ(pacer.Due(6000), 6000u);
  EXPECT_EQ(pacer.Due(6010), 6100u);
}

}  // namespace
}  // namespace frontends
