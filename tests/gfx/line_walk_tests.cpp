#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/line_walk.h"

namespace gfx {
namespace {

// Counts the walk's minor steps both ways, step by step; false at the first step they differ.
bool ClosedFormCountsAsTheErrorTerm(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  LineWalk walk(x1, y1, x2, y2);
  const uint64_t rate = walk.MinorRate();
  uint64_t closed_form = LineWalk::kMinorCountStart;
  uint32_t stepped = 0;
  for (uint32_t k = 0; k < walk.Length(); ++k) {
    stepped += walk.Step() ? 1 : 0;
    closed_form += rate;
    if (closed_form >> 32 != stepped) return false;
  }
  return true;
}

TEST(LineWalk, ClosedFormMinorCountMatchesTheErrorTermOnEveryScreenSlope) {
  for (int16_t major = 0; major <= 320; ++major) {
    for (int16_t minor = 0; minor <= major; ++minor) {
      ASSERT_TRUE(ClosedFormCountsAsTheErrorTerm(0, 0, major, minor)) << major << " x " << minor;
      ASSERT_TRUE(ClosedFormCountsAsTheErrorTerm(0, major, minor, 0)) << minor << " x " << major;
    }
  }
}

TEST(LineWalk, ClosedFormMinorCountHoldsUpToItsLongestWalk) {
  constexpr int16_t kHalf = 23170;  // 46340 steps
  for (const int16_t minor : {1, 2, 3, 7, 1000, 12345, 23169, 30000, 46339, -1}) {
    const auto minor_end = static_cast<int16_t>(minor < 0 ? kHalf : minor - kHalf);
    EXPECT_TRUE(ClosedFormCountsAsTheErrorTerm(-kHalf, -kHalf, kHalf, minor_end)) << minor;
  }
}

}  // namespace
}  // namespace gfx
