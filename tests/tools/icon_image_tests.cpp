/*
 * Turns a two-colour picture into square RGBA icons and checks where the picture lies, which
 * colours it has and how they blend. SplitPicture supplies the picture and At picks single icon
 * pixels for comparison. Several sizes are tried, among them an odd one that does not divide
 * evenly.
 */
#include "tools/icon/icon_image.h"

#include <gtest/gtest.h>

namespace {

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

Rgba At(const std::vector<uint8_t>& icon, int size, int x, int y) {
  // Four bytes per pixel, rows from the top with no padding between them.
  const uint8_t* p = &icon[(static_cast<size_t>(y) * size + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Left half entry 1 (pure red), right half entry 2 (pure blue).
tools::Canvas SplitPicture() {
  tools::Canvas picture;
  picture.SetColor(1, {63, 0, 0});
  picture.SetColor(2, {0, 0, 63});
  for (int y = 0; y < tools::kHeight; ++y)
    for (int x = 0; x < tools::kWidth; ++x)
      picture.pixels[y * tools::kWidth + x] = x < tools::kWidth / 2 ? 1 : 2;
  return picture;
}

TEST(IconImage, ShowsThePictureAt4To3BetweenTransparentBands) {
  struct Case {
    int size, first_row, last_row;
  };
  // A 4:3 picture 48 wide is 36 high, which leaves 6 clear rows above and below: rows 6 to 41. At
  // 17 it is 12.75 high, from 2.125 to 14.875, and the partly covered rows 2 and 14 must still be
  // opaque.
  for (const Case& c : {Case{48, 6, 41}, Case{64, 8, 55}, Case{256, 32, 223}, Case{17, 2, 14}}) {
    SCOPED_TRACE(c.size);
    const auto icon = tools::IconImage(SplitPicture(), c.size);
    ASSERT_EQ(icon.size(), static_cast<size_t>(c.size) * c.size * 4);
    for (int y = 0; y < c.size; ++y) {
      const bool shown = y >= c.first_row && y <= c.last_row;
      EXPECT_EQ(At(icon, c.size, 0, y).a, shown ? 255 : 0) << "row " << y;
      EXPECT_EQ(At(icon, c.size, c.size - 1, y).a, shown ? 255 : 0) << "row " << y;
    }
    EXPECT_EQ(At(icon, c.size, 0, c.first_row), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(icon, c.size, c.size - 1, c.last_row), (Rgba{0, 0, 255, 255}));
  }
}

// At an odd size the middle icon pixel lies half on each colour.
TEST(IconImage, AnIconPixelAveragesThePicturePixelsItCovers) {
  const auto icon = tools::IconImage(SplitPicture(), 17);
  // Column 8 of 17 covers picture columns 150.6 to 169.4, centred on the colour change at 160, so
  // red and blue each come to half of 255.
  const Rgba middle = At(icon, 17, 8, 8);
  EXPECT_NEAR(middle.r, 127.5, 1);
  EXPECT_EQ(middle.g, 0);
  EXPECT_NEAR(middle.b, 127.5, 1);
}

}  // namespace
