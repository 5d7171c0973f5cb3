/*
 * Checks random numbers, time of day and waiting, all driven by the machine's own clock and
 * options and not by the host's. Tests that need a given start time or seed reset the machine
 * first, then move its clock or draw numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pc/machine_time.h"
#include "pc/services/dos_clock.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/test_front_end.h"

namespace {

class ClockTest : public MachineTest {};

// Hundredths since midnight: 12:34:56.78 gives 4529678.
constexpr uint32_t At(int hours, int minutes, int seconds, int hundredths) {
  return static_cast<uint32_t>(((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths);
}

TEST_F(ClockTest, RandomNumbersFollowTheLinearCongruence) {
  // From seed 0: 1, 134775814, ... each result the high word taken modulo n.
  const std::pair<uint16_t, uint16_t> draws[] = {
      {1000, 0}, {1000, 56}, {0, 0}, {7, 4}, {65535, 17886}};
  // The rows are one running sequence, so their order matters. The second seed, 134775814, has the
  // high word 2056, and 2056 mod 1000 is 56. A draw with n = 0 gives 0 but still moves the seed
  // on.
  for (const auto& [n, expected] : draws) EXPECT_EQ(pc::RandomBelow(n), expected) << n;
}

TEST_F(ClockTest, TheClockSeedIsTheDosTimeOfDayAsDxCx) {
  pc::MachineOptions options;
  options.time_of_day_at_start_cs = At(12, 34, 56, 78);
  Reset(options);
  pc::SeedRandomFromClock();  // 384Eh:0C22h
  std::vector<uint16_t> draws;
  for (int i = 0; i < 3; ++i) draws.push_back(pc::RandomBelow(320));
  EXPECT_EQ(draws, (std::vector<uint16_t>{215, 247, 204}));
}

TEST_F(ClockTest, AGivenSeedReplacesTheClock) {
  pc::MachineOptions options;
  options.random_seed = 12345;
  Reset(options);
  // Seven seconds pass, so a seed taken from the clock would depend on them.
  pc::RunMachineUntil(pc::kTimerInputHz * 7);
  pc::SeedRandomFromClock();
  std::vector<uint16_t> draws;
  for (int i = 0; i < 3; ++i) draws.push_back(pc::RandomBelow(100));
  EXPECT_EQ(draws, (std::vector<uint16_t>{54, 63, 25}));
}

TEST_F(ClockTest, TheTimeOfDayRunsOnTheMachineClockAndWrapsAtMidnight) {
  pc::MachineOptions options;
  options.time_of_day_at_start_cs = At(23, 59, 59, 50);
  Reset(options);
  auto time = pc::CurrentTimeOfDay();
  EXPECT_EQ(time.hours, 23);
  EXPECT_EQ(time.hundredths, 50);
  // One and a half seconds after 23:59:59.50 is 00:00:01.00.
  pc::RunMachineUntil(pc::kTimerInputHz * 3 / 2);
  time = pc::CurrentTimeOfDay();
  EXPECT_EQ(time.hours, 0);
  EXPECT_EQ(time.minutes, 0);
  EXPECT_EQ(time.seconds, 1);
  EXPECT_EQ(time.hundredths, 0);
}

TEST_F(ClockTest, WaitingAsksTheFrontEndForTheTimeExceptForZero) {
  support::TestFrontEnd front_end;
  pc::SetFrontEnd(&front_end);
  pc::WaitMilliseconds(0);
  pc::WaitMilliseconds(50);
  pc::WaitMilliseconds(1);
  EXPECT_EQ(front_end.delays, (std::vector<uint16_t>{50, 1}));
}

}  // namespace
