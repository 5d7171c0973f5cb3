#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/line_walk.h"
#include "gfx/major_length_division.h"

namespace gfx {
namespace {

// Counts the walk's minor steps both ways, step by step; false at the first step they differ.
bool ClosedFormCountsAsTheErrorTerm(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  LineWalk walk(x1, y1, x2, y2);
  const uint32_t rate = walk.MinorRate();
  uint32_t closed_form = LineWalk::kMinorCountStart;
  uint32_t stepped = 0;
  for (uint32_t k = 0; k < walk.Length(); ++k) {
    stepped += walk.Step() ? 1 : 0;
    closed_form += rate;
    if (closed_form >> LineWalk::kMinorRateBits != stepped) return false;
  }
  return true;
}

TEST(LineWalk, ClosedFormMinorCountMatchesTheErrorTermOnEveryScreenSlope) {
  for (int16_t major = 0; major <= kLongestOnScreenMajor; ++major) {
    for (int16_t minor = 0; minor <= major; ++minor) {
      ASSERT_TRUE(ClosedFormCountsAsTheErrorTerm(0, 0, major, minor)) << major << " x " << minor;
      ASSERT_TRUE(ClosedFormCountsAsTheErrorTerm(0, major, minor, 0)) << minor << " x " << major;
    }
  }
}

// Every quotient the walks take by their major length: the texture steps (a length scaled by
// 64, wrapped in 16 bits) and the closed form's rates.
TEST(MajorLengthDivision, MatchesTheDividerForEveryDividendTheWalksTake) {
  for (uint32_t major = 1; major <= kLongestOnScreenMajor; ++major) {
    const auto length = static_cast<uint16_t>(major);
    for (uint32_t dividend = 0; dividend <= 0xFFFF; dividend += 64) {
      ASSERT_EQ(DivideByMajor(dividend, length), dividend / major) << dividend << " / " << major;
    }
    for (uint32_t minor = 0; minor <= major; ++minor) {
      const uint32_t dividend = (minor << LineWalk::kMinorRateBits) + major - 1;
      ASSERT_EQ(DivideByMajor(dividend, length), dividend / major) << dividend << " / " << major;
    }
  }
}

}  // namespace
}  // namespace gfx
