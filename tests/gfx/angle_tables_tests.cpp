/*
 * Builds the sine, cosine and wobble tables and compares them with known entries, their period and
 * their bounds. The tables are globals that the build functions fill, so each test builds before
 * it reads. The wobble tests run once for each pair of multiplier and divisor in the suite's list.
 */
#include "gfx/angle_tables.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

struct AngleRow {
  int angle;
  int16_t sine;
  int16_t cosine;
};

TEST(AngleTables, TellingRows) {
  BuildAngleTables();
  // Values are scaled by 256 and rounded to nearest. Angle 500 is 140 degrees past a full turn:
  // its sine, 0.6428 * 256 = 164.6, becomes 165, where truncation would give 164.
  const AngleRow rows[] = {
      {0, 0, 256},  {1, 4, 256},    {30, 128, 222}, {45, 181, 181}, {60, 222, 128},
      {90, 256, 0}, {180, 0, -256}, {270, -256, 0}, {360, 0, 256},  {500, 165, -196},
  };
  for (const AngleRow& row : rows) {
    EXPECT_EQ(SinTable[row.angle], row.sine) << "angle " << row.angle;
    EXPECT_EQ(CosTable[row.angle], row.cosine) << "angle " << row.angle;
  }
}

TEST(AngleTables, RepeatEveryTurnAndStayWithinOne) {
  BuildAngleTables();
  // The bound keeps i + 360 inside the table.
  for (int i = 0; i + 360 < kAngleTableEntries; ++i) {
    EXPECT_EQ(SinTable[i + 360], SinTable[i]) << i;
    EXPECT_EQ(CosTable[i + 360], CosTable[i]) << i;
  }
  for (int i = 0; i < kAngleTableEntries; ++i) {
    EXPECT_LE(std::abs(SinTable[i]), 256) << i;
    EXPECT_LE(std::abs(CosTable[i]), 256) << i;
  }
}

struct WobbleBuild {
  const char* effect;
  double multiplier;
  double divisor;
  int16_t first[10];
  int16_t peak;
};

class WobbleTableTest : public testing::TestWithParam<WobbleBuild> {};

// The entries fit a sine that advances two degrees per entry, so its peak is at 45, its zero at 90
// and its trough at 135. The amplitude is multiplier / divisor: 20 / 1.3 = 15.38 peaks at 15, and
// entry 1 is 15.38 * sin 2° = 0.54, rounded to 1.
TEST_P(WobbleTableTest, FirstEntriesPeakZeroAndTrough) {
  const WobbleBuild& build = GetParam();
  BuildWobbleTable(build.multiplier, build.divisor);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(WobbleTable[i], build.first[i]) << "entry " << i;
  EXPECT_EQ(WobbleTable[45], build.peak);
  EXPECT_EQ(WobbleTable[90], 0);
  EXPECT_EQ(WobbleTable[135], -build.peak);
  for (int i = 0; i < kAngleTableEntries; ++i) {
    EXPECT_LE(std::abs(WobbleTable[i]), build.peak) << "entry " << i;
  }
}

TEST_P(WobbleTableTest, RepeatsEvery180Entries) {
  const WobbleBuild& build = GetParam();
  BuildWobbleTable(build.multiplier, build.divisor);
  for (int i = 0; i <= 320; ++i) EXPECT_EQ(WobbleTable[i + 180], WobbleTable[i]) << "entry " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Builds, WobbleTableTest,
    testing::Values(WobbleBuild{"wave", 20, 1.3, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5}, 15},
                    WobbleBuild{"ribbon", 30, 1.5, {0, 1, 1, 2, 3, 3, 4, 5, 6, 6}, 20}),
    [](const testing::TestParamInfo<WobbleBuild>& info) { return info.param.effect; });

// The first build peaks at 20, so a 15 at entry 45 and again two periods later can only come from
// the second.
TEST(WobbleTable, RebuildReplacesTheWholeTable) {
  BuildWobbleTable(30, 1.5);
  BuildWobbleTable(20, 1.3);
  EXPECT_EQ(WobbleTable[45], 15);
  EXPECT_EQ(WobbleTable[45 + 360], 15);
}

}  // namespace
}  // namespace gfx
