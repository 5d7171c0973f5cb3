/*
 * Checks the points TraceLine records between two ends, given a list and its capacity. Traced runs
 * a walk into a vector and cuts it to the reported count; the example table, the sweep of
 * directions and the 16-bit case judge that vector. The capacity test calls TraceLine directly,
 * because it must also see the memory behind the list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "gfx/trace_line.h"

namespace gfx {

// Declared outside the unnamed namespace, beside EdgePoint, so that argument-dependent lookup
// finds it from inside the gtest and gmock templates.
bool operator==(const EdgePoint& a, const EdgePoint& b) {
  return a.x == b.x && a.y == b.y;
}
void PrintTo(const EdgePoint& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

std::vector<EdgePoint> Traced(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                              uint16_t capacity = 1000) {
  std::vector<EdgePoint> points(capacity);
  // Starts at a value no walk here returns, so a count left unset shows up as 65535 points.
  uint16_t count = 0xFFFF;
  TraceLine(x1, y1, x2, y2, points.data(), capacity, count);
  points.resize(count);
  return points;
}

struct Walk {
  const char* name;
  EdgePoint from, to;
  std::vector<EdgePoint> points;
};

class TraceLineWalks : public testing::TestWithParam<Walk> {};

TEST_P(TraceLineWalks, VisitsExactlyThesePoints) {
  const Walk& walk = GetParam();
  EXPECT_THAT(Traced(walk.from.x, walk.from.y, walk.to.x, walk.to.y),
              testing::ElementsAreArray(walk.points));
}

// Both shallow walks take their minor steps on the first and third moves, so the way back is not
// the way out reversed: it passes (3, 1) where the way out passes (3, 2).
INSTANTIATE_TEST_SUITE_P(
    Examples, TraceLineWalks,
    testing::Values(
        Walk{"Shallow", {0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        // The reverse walk takes the minor step at other points.
        Walk{"ShallowBack", {4, 2}, {0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        Walk{"Diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        Walk{"DiagonalUpLeft", {3, 3}, {0, 0}, {{3, 3}, {2, 2}, {1, 1}, {0, 0}}},
        Walk{"Horizontal", {7, 9}, {11, 9}, {{7, 9}, {8, 9}, {9, 9}, {10, 9}, {11, 9}}},
        Walk{"Vertical", {5, 3}, {5, 0}, {{5, 3}, {5, 2}, {5, 1}, {5, 0}}},
        Walk{"Steep", {0, 0}, {2, 4}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        Walk{"SteepBack", {2, 4}, {0, 0}, {{2, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}}},
        Walk{"SinglePoint", {5, 5}, {5, 5}, {{5, 5}}},
        // Nothing is rejected: the trace takes points off the screen.
        Walk{"OffScreen", {-2, 199}, {1, 201}, {{-2, 199}, {-1, 200}, {0, 200}, {1, 201}}}),
    [](const testing::TestParamInfo<Walk>& info) { return info.param.name; });

// Over many ends in every direction: L + 1 points, ending exactly on the end point, every step
// one pixel along the major axis and at most one along the minor.
TEST(TraceLine, EveryWalkEndsOnItsEndPoint) {
  // x2 and y2 are offsets from (100, 100), not ends. The pair (0, 0) is among them: its walk is a
  // single point and skips the step loop below.
  for (int16_t x2 = -7; x2 <= 7; ++x2) {
    for (int16_t y2 = -7; y2 <= 7; ++y2) {
      const auto points =
          Traced(100, 100, static_cast<int16_t>(100 + x2), static_cast<int16_t>(100 + y2));
      const int dx = std::abs(x2), dy = std::abs(y2);
      const bool x_major = dx >= dy;
      ASSERT_EQ(points.size(), static_cast<size_t>(std::max(dx, dy) + 1)) << x2 << "," << y2;
      EXPECT_EQ(points.back(),
                (EdgePoint{static_cast<int16_t>(100 + x2), static_cast<int16_t>(100 + y2)}));
      for (size_t k = 1; k < points.size(); ++k) {
        const int step_x = std::abs(points[k].x - points[k - 1].x);
        const int step_y = std::abs(points[k].y - points[k - 1].y);
        EXPECT_EQ(x_major ? step_x : step_y, 1) << x2 << "," << y2 << " step " << k;
        EXPECT_LE(x_major ? step_y : step_x, 1) << x2 << "," << y2 << " step " << k;
      }
    }
  }
}

TEST(TraceLine, ALongerWalkRecordsOnlyWhatTheListHolds) {
  struct Case {
    uint16_t capacity;
    uint16_t count;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {6, 5}};
  for (const Case& c : cases) {
    // Four entries beyond the capacity, filled with a point that is not on the walk, so a write
    // just behind the list is caught while still inside the vector.
    std::vector<EdgePoint> points(c.capacity + 4, EdgePoint{-1, -1});
    uint16_t count = 0xFFFF;
    TraceLine(0, 0, 4, 2, points.data(), c.capacity, count);
    EXPECT_EQ(count, c.count) << "capacity " << c.capacity;
    const std::vector<EdgePoint> full = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}};
    for (uint16_t k = 0; k < count; ++k) EXPECT_EQ(points[k], full[k]);
    for (size_t k = c.capacity; k < points.size(); ++k) {
      EXPECT_EQ(points[k], (EdgePoint{-1, -1})) << "written past the list at " << k;
    }
  }
}

// The x distance is 65535, more than an int16_t can hold. The single y step lies far beyond the
// 250 points recorded, so y is still 0 at the last one, where x is -32768 + 249 = -32519.
TEST(TraceLine, EndsAcrossTheWhole16BitRange) {
  const auto points = Traced(-32768, 0, 32767, 1, 250);
  ASSERT_EQ(points.size(), 250u);
  EXPECT_EQ(points.front(), (EdgePoint{-32768, 0}));
  EXPECT_EQ(points.back(), (EdgePoint{-32768 + 249, 0}));
}

}  // namespace
}  // namespace gfx
