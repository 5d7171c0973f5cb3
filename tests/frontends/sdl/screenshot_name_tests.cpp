/*
 * Checks that a screenshot's name holds the zero-padded date and time, and that count 2 adds a
 * suffix where count 1 adds none.
 */
#include <gtest/gtest.h>

#include "frontends/sdl/screenshot.h"

namespace frontends {
namespace {

TEST(ScreenshotFileName, NamesByDateAndTimeAndCountsWithinASecond) {
  std::tm time{};
  // std::tm counts years from 1900 and months from 0.
  time.tm_year = 2026 - 1900;
  time.tm_mon = 0;
  time.tm_mday = 5;
  time.tm_hour = 7;
  time.tm_min = 3;
  time.tm_sec = 9;
  EXPECT_EQ(ScreenshotFileName(time, 1), "vgashow-2026-01-05-070309.png");
  EXPECT_EQ(ScreenshotFileName(time, 2), "vgashow-2026-01-05-070309-2.png");
}

}  // namespace
}  // namespace frontends
