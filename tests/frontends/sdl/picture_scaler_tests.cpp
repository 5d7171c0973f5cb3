#include "frontends/sdl/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace frontends {
namespace {

struct AxisCase {
  const char* name;
  int source;
  int target;
  // The lengths every run of window pixels showing one source pixel has.
  int shortest_run;
  int longest_run;
};

class NearestSourceIndicesTest : public testing::TestWithParam<AxisCase> {};

TEST_P(NearestSourceIndicesTest, CoversEverySourcePixelInRunsOfTwoLengthsAtMost) {
  const AxisCase& c = GetParam();
  const std::vector<uint16_t> indices = NearestSourceIndices(c.source, c.target);
  ASSERT_EQ(static_cast<int>(indices.size()), c.target);
  std::vector<int> runs(c.source, 0);
  for (int i = 0; i < c.target; ++i) {
    ASSERT_LT(indices[i], c.source) << "window pixel " << i;
    if (i > 0) {
      ASSERT_GE(indices[i], indices[i - 1]) << "window pixel " << i;
    }
    ++runs[indices[i]];
  }
  EXPECT_EQ(*std::min_element(runs.begin(), runs.end()), c.shortest_run);
  EXPECT_EQ(*std::max_element(runs.begin(), runs.end()), c.longest_run);
}

INSTANTIATE_TEST_SUITE_P(Axes, NearestSourceIndicesTest,
                         testing::Values(AxisCase{"Same", 320, 320, 1, 1},
                                         AxisCase{"FiveWide", 320, 1600, 5, 5},
                                         AxisCase{"SixTall", 200, 1200, 6, 6},
                                         // 4:3 in 1080 lines: each row 5 or 6 lines tall.
                                         AxisCase{"GraphicsIn1080Lines", 200, 1080, 5, 6},
                                         AxisCase{"TextIn1600Columns", 720, 1600, 2, 3},
                                         AxisCase{"TextIn1440Columns", 720, 1440, 2, 2},
                                         AxisCase{"SmallerThanTheSource", 400, 300, 0, 1}),
                         [](const testing::TestParamInfo<AxisCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(NearestSourceIndices, WholeMultiplesRepeatEachPixelInTurn) {
  const std::vector<uint16_t> indices = NearestSourceIndices(200, 1200);
  for (int i = 0; i < 1200; ++i) ASSERT_EQ(indices[i], i / 6) << "window pixel " << i;
}

TEST(NearestSourceIndices, NothingToShowIsEmpty) {
  EXPECT_TRUE(NearestSourceIndices(320, 0).empty());
  EXPECT_EQ(NearestSourceIndices(0, 4), std::vector<uint16_t>(4, 0));
}

// A 3 x 2 picture in a 7 x 5 window, in rows wider than the picture: the padding stays as it was.
class PictureScalerTest : public testing::Test {
 protected:
  static constexpr int kPitchPixels = 9;
  static constexpr uint32_t kUntouched = 0x12345678;

  void SetUp() override {
    scaler_.Resize(3, 2, 7, 5);
    target_.assign(kPitchPixels * 5, kUntouched);
  }

  void ExpectPicture(const uint32_t (&source)[2][3]) const {
    const std::vector<uint16_t> columns = NearestSourceIndices(3, 7);
    const std::vector<uint16_t> rows = NearestSourceIndices(2, 5);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < kPitchPixels; ++x) {
        const uint32_t want = x < 7 ? source[rows[y]][columns[x]] : kUntouched;
        EXPECT_EQ(target_[y * kPitchPixels + x], want) << "at " << x << ", " << y;
      }
    }
  }

  PictureScaler scaler_;
  std::vector<uint32_t> target_;
};

TEST_F(PictureScalerTest, IndexedPixelsTakeTheirPaletteColours) {
  const uint8_t indices[] = {0, 1, 2, 3, 4, 255};
  uint32_t colours[256] = {};
  for (int i = 0; i < 256; ++i) colours[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010203);
  scaler_.ScaleIndexed(indices, colours, target_.data(), kPitchPixels * 4);
  ExpectPicture({{colours[0], colours[1], colours[2]}, {colours[3], colours[4], colours[255]}});
}

TEST_F(PictureScalerTest, RgbPixelsArePackedRedGreenBlue) {
  const uint8_t rgb[] = {1, 2, 3, 10, 20, 30, 255, 0, 128, 0, 0, 0, 255, 255, 255, 9, 8, 7};
  scaler_.ScaleRgb(rgb, target_.data(), kPitchPixels * 4);
  ExpectPicture({{0xFF010203, 0xFF0A141E, 0xFFFF0080}, {0xFF000000, 0xFFFFFFFF, 0xFF090807}});
}

TEST_F(PictureScalerTest, ABandRedrawsOnlyTheWindowRowsOfItsSourceRows) {
  uint32_t colours[256] = {};
  for (int i = 0; i < 256; ++i) colours[i] = 0xFF000000u | static_cast<uint32_t>(i);
  const uint8_t before[] = {1, 2, 3, 4, 5, 6};
  scaler_.ScaleIndexed(before, colours, target_.data(), kPitchPixels * 4);
  const uint8_t after[] = {7, 8, 9, 4, 5, 6};
  scaler_.ScaleIndexed(after, colours, {0, 1}, target_.data(), kPitchPixels * 4);
  ExpectPicture({{colours[7], colours[8], colours[9]}, {colours[4], colours[5], colours[6]}});

  // The second source row's band starts below the first's window rows.
  const uint8_t last[] = {7, 8, 9, 10, 11, 12};
  const RowBand second = scaler_.TargetRowsOf({1, 1});
  scaler_.ScaleIndexed(last, colours, {1, 1}, &target_[second.first * kPitchPixels],
                       kPitchPixels * 4);
  ExpectPicture({{colours[7], colours[8], colours[9]}, {colours[10], colours[11], colours[12]}});
}

struct BandCase {
  const char* name;
  int source_rows;
  int window_rows;
  RowBand source;
  RowBand want;
};

TEST(PictureScalerRows, WindowRowsOfASourceBand) {
  const BandCase cases[] = {
      {"doubled, one row", 200, 400, {10, 1}, {20, 2}},
      {"doubled, a band", 200, 400, {10, 5}, {20, 10}},
      {"4:3, top row", 200, 480, {0, 1}, {0, 2}},
      {"4:3, bottom row", 200, 480, {199, 1}, {478, 2}},
      {"4:3, whole picture", 200, 480, {0, 200}, {0, 480}},
      {"shrunk: a row no window row shows", 4, 2, {0, 1}, {0, 0}},
      {"empty band", 200, 480, {50, 0}, {0, 0}},
  };
  for (const BandCase& c : cases) {
    PictureScaler scaler;
    scaler.Resize(320, c.source_rows, 640, c.window_rows);
    const RowBand got = scaler.TargetRowsOf(c.source);
    EXPECT_EQ(got.count, c.want.count) << c.name;
    if (c.want.count > 0) {
      EXPECT_EQ(got.first, c.want.first) << c.name;
    }
  }
}

TEST(RowBandUnion, CoversBothAndIgnoresEmptyBands) {
  const struct {
    RowBand a, b, want;
  } cases[] = {
      {{}, {}, {}},
      {{}, {3, 2}, {3, 2}},
      {{3, 2}, {}, {3, 2}},
      {{3, 2}, {10, 1}, {3, 8}},
      {{10, 5}, {0, 1}, {0, 15}},
      {{0, 10}, {2, 3}, {0, 10}},
  };
  for (const auto& c : cases) {
    const RowBand got = Union(c.a, c.b);
    EXPECT_EQ(got.count, c.want.count) << c.a.first << "+" << c.a.count << ", " << c.b.first;
    if (c.want.count > 0) {
      EXPECT_EQ(got.first, c.want.first);
    }
  }
}

}  // namespace
}  // namespace frontends
