#include "gfx/rotation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/angle_tables.h"
#include "gfx/scaled_product.h"

namespace gfx {
namespace {

using Point = std::pair<int16_t, int16_t>;

TEST(ScaledProduct, RoundsDownNotTowardZero) {
  struct Case {
    int16_t p, q, product;
  };
  const Case cases[] = {
      {255, -1, -1},         {181, -100, -71}, {181, 100, 70}, {256, -7, -7},
      {-256, 32767, -32767}, {1, 255, 0},      {-1, 1, -1},    {0, -32768, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaledProduct(c.p, c.q), c.product) << c.p << " x " << c.q;
  }
}

class RotationTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { BuildAngleTables(); }

  static Point Rotated(int16_t angle, int16_t x, int16_t y) {
    RotationAngle = angle;
    Rotate(x, y);
    return {x, y};
  }
};

TEST_F(RotationTest, WorkedExamples) {
  struct Case {
    int16_t angle, x, y, rotated_x, rotated_y;
  };
  const Case cases[] = {
      {45, 100, 0, 70, 70}, {45, -100, 0, -71, -71}, {1, -1, 0, -1, -1},      {90, 0, 50, -50, 0},
      {90, 30, 0, 0, 30},   {180, 60, -60, -60, 60}, {0, 123, -45, 123, -45}, {270, 0, 50, 50, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rotated(c.angle, c.x, c.y), (Point{c.rotated_x, c.rotated_y}))
        << "angle " << c.angle << " (" << c.x << ", " << c.y << ")";
  }
}

// Each new coordinate is formed from the old pair: rotating by 90 twice is the half turn.
TEST_F(RotationTest, UsesTheOldXForTheNewY) {
  EXPECT_EQ(Rotated(90, 7, 3), (Point{-3, 7}));
}

TEST_F(RotationTest, SumsWrapIn16Bits) {
  // 181 x 32767 / 256 rounds down to 23167 and 181 x -32768 / 256 to -23168: their difference,
  // 46335, wraps to -19201.
  EXPECT_EQ(Rotated(45, 32767, -32768).first, -19201);
}

TEST_F(RotationTest, WholeTurnsAndNegativeAnglesReduceIntoOneTurn) {
  struct Case {
    int16_t angle, same_as;
  };
  const Case cases[] = {{360, 0},  {720, 0},  {405, 45},     {-90, 270},
                        {-360, 0}, {-1, 359}, {-32768, 352}, {32767, 7}};
  const Point points[] = {{100, 0}, {-37, 81}, {0, -200}};
  for (const Case& c : cases) {
    for (const auto& [x, y] : points) {
      EXPECT_EQ(Rotated(c.angle, x, y), Rotated(c.same_as, x, y))
          << "angle " << c.angle << " (" << x << ", " << y << ")";
    }
  }
}

TEST(Project, DividesByTheDistanceFromTheEye) {
  struct Case {
    int16_t c, depth, offset;
  };
  const Case cases[] = {
      {60, 0, 60},
      {60, 116, 34},
      {-60, 116, -34},
      {100, -80, 200},
      {0, 500, 0},
      {204, 0, 204},
      {-204, 0, -204},
      // c x 160 is kept to 16 bits: 205 x 160 = 32800 wraps to -32736.
      {205, 0, -204},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Project(c.c, c.depth), c.offset) << c.c << " at depth " << c.depth;
  }
}

// A depth at or behind the eye (depth + 160 <= 0 in 16 bits) divides by 1 instead.
// The product with a reciprocal against the division itself, for every depth from behind the
// eye to far past the effects' points and coordinates over the whole 16-bit range.
TEST(Project, TruncatesAsTheDivisionDoes) {
  for (int depth = -170; depth <= 1100; ++depth) {
    const int distance = std::max(depth + 160, 1);
    for (int c = -32768; c <= 32767; c += 37) {
      const auto scaled = static_cast<int16_t>(c * 160);
      const auto expected = static_cast<int16_t>(scaled / distance);
      ASSERT_EQ(Project(static_cast<int16_t>(c), static_cast<int16_t>(depth)), expected)
          << c << " at depth " << depth;
    }
  }
}

TEST(Project, AtOrBehindTheEyeDividesByOne) {
  struct Case {
    int16_t c, depth, offset;
  };
  const Case cases[] = {
      {2, -159, 320},
      {2, -160, 320},
      {2, -161, 320},
      {2, -32768, 320},
      {-204, -160, -32640},
      // depth + 160 wraps to -32609.
      {2, 32767, 320},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Project(c.c, c.depth), c.offset) << c.c << " at depth " << c.depth;
  }
}

}  // namespace
}  // namespace gfx
