/*
 * Tests how a small picture is enlarged or shrunk to a window, from one axis up to whole pictures.
 * The filter tests check which source pixels each target pixel takes and with what weights. The
 * picture tests then scale indexed and RGB pixels into rows wider than the window and look at each
 * pixel, padding included. The last tests cover bands of rows, where redrawing only what changed
 * has to give the same result as drawing everything.
 */
#include "frontends/sdl/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace frontends {
namespace {

// One scaling along a single axis, from source pixels to target pixels. The name appears in
// failure messages.
struct AxisCase {
  const char* name;
  int source;
  int target;
};

// Along every axis the window meets: whole multiples, between them, and smaller than the source.
const AxisCase kAxes[] = {
    {"same", 320, 320},
    {"five wide", 320, 1600},
    {"six tall", 200, 1200},
    {"graphics in 1080 lines", 200, 1080},
    {"text in 1600 columns", 720, 1600},
    {"graphics in 300 lines", 200, 300},
    {"text in 400 columns", 720, 400},
    {"text in 300 lines", 400, 300},
    {"a tenth", 320, 32},
};

TEST(SharpBilinearFilter, EveryTargetPixelIsAWholeMadeOfNeighboursAndEverySourcePixelIsShown) {
  for (const AxisCase& axis : kAxes) {
    const AxisFilter filter = SharpBilinearFilter(axis.source, axis.target);
    ASSERT_EQ(filter.size(), axis.target) << axis.name;
    // Adds up the weight each source pixel gets over the whole axis. An entry still 0 at the end
    // is a pixel that would be missing from the window.
    std::vector<uint32_t> shown(axis.source, 0);
    int last_first = 0;
    for (int i = 0; i < axis.target; ++i) {
      uint32_t whole = 0;
      // The lines below read the first tap, so an empty range has to stop the test here.
      ASSERT_GT(filter.end(i) - filter.begin(i), 0) << axis.name << ", pixel " << i;
      // The first source pixel may repeat but never go back, so the picture is not folded over
      // itself along the axis.
      EXPECT_GE(filter.begin(i)->source, last_first) << axis.name << ", pixel " << i;
      last_first = filter.begin(i)->source;
      for (const AxisFilter::Tap* tap = filter.begin(i); tap != filter.end(i); ++tap) {
        ASSERT_LT(tap->source, axis.source) << axis.name;
        if (tap != filter.begin(i)) {
          EXPECT_EQ(tap->source, (tap - 1)->source + 1) << axis.name;
        }
        whole += tap->weight;
        shown[tap->source] += tap->weight;
      }
      // The weights have to add up exactly. A rounding loss would darken some target pixels, and
      // an area of one colour would show stripes.
      EXPECT_EQ(whole, AxisFilter::kWhole) << axis.name << ", pixel " << i;
    }
    // A stroke one pixel wide never vanishes.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0u), 0) << axis.name;
  }
}

// The largest whole multiple is kept sharp: only the target pixels on a boundary between two
// source pixels blend them, two at most per boundary (a plain linear filter at 5.4 would blend
// five), and a source pixel enlarged at least twice keeps pure target pixels of its own.
TEST(SharpBilinearFilter, SmoothsOnlyTheRestBeyondTheLargestWholeMultiple) {
  const struct {
    const char* name;
    int source;
    int target;
    int most_blended_per_boundary;
  } cases[] = {
      {"whole multiples", 200, 1200, 0},        {"the same size", 320, 320, 0},
      {"graphics in 300 lines", 200, 300, 2},   {"text in 1600 columns", 720, 1600, 2},
      {"graphics in 1080 lines", 200, 1080, 2},
  };
  for (const auto& c : cases) {
    const AxisFilter filter = SharpBilinearFilter(c.source, c.target);
    std::vector<int> blended_at(c.source, 0);
    std::vector<int> pure(c.source, 0);
    for (int i = 0; i < c.target; ++i) {
      if (filter.end(i) - filter.begin(i) > 1) {
        // A blended pixel is counted under the first of its source pixels, which gives one counter
        // per boundary between two neighbours.
        ++blended_at[filter.begin(i)->source];
      } else {
        ++pure[filter.begin(i)->source];
      }
    }
    EXPECT_LE(*std::max_element(blended_at.begin(), blended_at.end()), c.most_blended_per_boundary)
        << c.name;
    // Enlarging 200 rows to 300 is only 1.5 times, so some source rows may appear only blended.
    // From twice upwards each one needs at least one target pixel to itself.
    if (c.target >= 2 * c.source) {
      EXPECT_EQ(std::count(pure.begin(), pure.end(), 0), 0) << c.name;
    }
  }
}

TEST(SharpBilinearFilter, WholeMultiplesRepeatEachPixelInTurn) {
  const AxisFilter filter = SharpBilinearFilter(200, 1200);
  for (int i = 0; i < 1200; ++i) {
    ASSERT_EQ(filter.end(i) - filter.begin(i), 1);
    ASSERT_EQ(filter.begin(i)->source, i / 6) << "target pixel " << i;
  }
}

// An empty window gives an empty filter. An empty source still gives one entry per target pixel,
// and only that count is checked here.
TEST(SharpBilinearFilter, NothingToShowIsEmpty) {
  EXPECT_EQ(SharpBilinearFilter(320, 0).size(), 0);
  EXPECT_EQ(SharpBilinearFilter(0, 4).size(), 4);
}

// A 3 x 2 picture in a 6 x 6 window, in rows wider than the picture: the padding stays as it was.
class PictureScalerTest : public testing::Test {
 protected:
  // Three pixels wider than the 6-pixel window, so a scaler that took the window's width for the
  // row length would write into the wrong places.
  static constexpr int kPitchPixels = 9;
  // The colours in these tests have 0xFF as their top byte, so a scaled pixel cannot be mistaken
  // for this value.
  static constexpr uint32_t kUntouched = 0x12345678;

  void SetUp() override {
    scaler_.Resize(3, 2, 6, 6);
    target_.assign(kPitchPixels * 6, kUntouched);
  }

  void ExpectPicture(const uint32_t (&source)[2][3]) const {
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < kPitchPixels; ++x) {
        // Each source pixel covers 2 columns and 3 rows of the window: the target at x = 5, y = 4
        // shows source column 2 of row 1.
        const uint32_t want = x < 6 ? source[y / 3][x / 2] : kUntouched;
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
  // The pitch is given in bytes, so 9 pixels of 4 bytes make 36. The index 255 in the picture
  // reaches the last palette entry.
  scaler_.ScaleIndexed(indices, colours, target_.data(), kPitchPixels * 4);
  ExpectPicture({{colours[0], colours[1], colours[2]}, {colours[3], colours[4], colours[255]}});
}

TEST_F(PictureScalerTest, RgbPixelsArePackedRedGreenBlue) {
  const uint8_t rgb[] = {1, 2, 3, 10, 20, 30, 255, 0, 128, 0, 0, 0, 255, 255, 255, 9, 8, 7};
  // Three bytes make one pixel, with red highest and an opaque top byte: 10, 20, 30 becomes
  // 0xFF0A141E.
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
  // The target pointer has to be the first window row of the band, not the top of the window.
  // Source row 1 starts at window row 3, which is pixel 3 * 9 = 27. The source pointer still names
  // the whole picture.
  const RowBand second = scaler_.TargetRowsOf({1, 1});
  ASSERT_EQ(second.first, 3);
  scaler_.ScaleIndexed(last, colours, {1, 1}, &target_[second.first * kPitchPixels],
                       kPitchPixels * 4);
  ExpectPicture({{colours[7], colours[8], colours[9]}, {colours[10], colours[11], colours[12]}});
}

// Between whole multiples a target row blends two source rows: redrawing the rows of a band
// that changed gives the picture drawn whole.
TEST(PictureScalerBands, ABandRedrawnGivesThePictureDrawnWhole) {
  // The factors are 2.1875 across and 2.25 down, so neither axis is a whole multiple and blending
  // occurs on both.
  constexpr int kWidth = 320, kHeight = 200, kTargetWidth = 700, kTargetHeight = 450;
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = PackedColour(i, 255 - i, i * 3);
  std::vector<uint8_t> picture(kWidth * kHeight);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 7 + i / 320);
  PictureScaler scaler;
  scaler.Resize(kWidth, kHeight, kTargetWidth, kTargetHeight);
  std::vector<uint32_t> banded(kTargetWidth * kTargetHeight);
  scaler.ScaleIndexed(picture.data(), colours, banded.data(), kTargetWidth * 4);
  const RowBand changed{57, 3};
  // Changes source rows 57 to 59 and no others, since end() is the row after the band. The mask is
  // not zero, so each pixel in them really gets a new value.
  for (int i = changed.first * kWidth; i < changed.end() * kWidth; ++i) picture[i] ^= 0x55;
  // Includes window rows that blend a changed row with an unchanged neighbour. Leaving those out
  // would keep old colours along the edges of the band.
  const RowBand rows = scaler.TargetRowsOf(changed);
  scaler.ScaleIndexed(picture.data(), colours, changed, &banded[rows.first * kTargetWidth],
                      kTargetWidth * 4);

  // A scaler that has never seen the old picture gives the reference, so nothing kept from the
  // first drawing can hide a difference.
  PictureScaler fresh;
  fresh.Resize(kWidth, kHeight, kTargetWidth, kTargetHeight);
  std::vector<uint32_t> whole(banded.size());
  fresh.ScaleIndexed(picture.data(), colours, whole.data(), kTargetWidth * 4);
  EXPECT_TRUE(banded == whole);
}

// A band of source rows and the window rows it should reach, each given as first row and count.
struct BandCase {
  const char* name;
  int source_rows;
  int window_rows;
  RowBand source;
  RowBand want;
};

// At 480 window rows for 200 source rows the factor is 2.4, so source row 1 covers 2.4 to 4.8 and
// touches window rows 2, 3 and 4. When 4 rows shrink to 2, source row 1 shares window row 0 with
// its neighbour.
TEST(PictureScalerRows, WindowRowsOfASourceBand) {
  const BandCase cases[] = {
      {"doubled, one row", 200, 400, {10, 1}, {20, 2}},
      {"doubled, a band", 200, 400, {10, 5}, {20, 10}},
      {"4:3, whole picture", 200, 480, {0, 200}, {0, 480}},
      // 2.4: rows 2 (both blended with its neighbours) to 4 show row 1.
      {"4:3, second row", 200, 480, {1, 1}, {2, 3}},
      {"shrunk: every row is shown", 4, 2, {1, 1}, {0, 1}},
      {"empty band", 200, 480, {50, 0}, {0, 0}},
  };
  for (const BandCase& c : cases) {
    PictureScaler scaler;
    scaler.Resize(320, c.source_rows, 640, c.window_rows);
    const RowBand got = scaler.TargetRowsOf(c.source);
    EXPECT_EQ(got.count, c.want.count) << c.name;
    // An empty band has no meaningful first row, so only its count is compared.
    if (c.want.count > 0) {
      EXPECT_EQ(got.first, c.want.first) << c.name;
    }
  }
}

// The result is one continuous band, so rows in a gap are included: rows 3 to 4 with row 10 give 3
// to 10, which is 8 rows. An empty band must not pull the start to its own first row, 0.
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
