/*
 * Fits a sketch, which holds a plain and a detailed version of one picture, to exact packed sizes.
 * Each fitted canvas is packed again to measure it, and the rows bordering the detailed band are
 * checked to have stayed plain. Sizes out of reach and unknown picture names must fail with an
 * error that names them.
 */
#include "tools/pictures/detail_fitting.h"

#include <gtest/gtest.h>

#include "tools/packer/picture_packer.h"
#include "tools/pictures/pictures.h"

namespace {

// Black with a textured band in rows 20..119 that grows from its top.
tools::Sketch BandSketch() {
  tools::Sketch sketch;
  sketch.plain.SetColor(1, {63, 0, 0});
  // Both versions share one palette, which the fitted picture is expected to keep.
  sketch.detailed.palette = sketch.plain.palette;
  for (int y = 20; y < 120; ++y)
    for (int x = 0; x < tools::kWidth; ++x)
      sketch.detailed.pixels[y * tools::kWidth + x] =
          static_cast<uint8_t>(10 + 40 * tools::PixelNoise(x, y, 9));
  // The first function says which pixels may take detail, the second ranks them; ranking by y
  // makes row 20 come first.
  sketch.detail_order = tools::DetailOrder([](int, int y) { return y >= 20 && y < 120; },
                                           [](int, int y) { return y; });
  return sketch;
}

TEST(DetailFitting, ReachesEveryBlockSizeBetweenPlainAndDetailed) {
  const tools::Sketch sketch = BandSketch();
  // 50, 51 and 52 check that neighbouring sizes can each be hit to the byte.
  for (size_t target : {50u, 51u, 52u, 1000u, 8837u, 20001u, 31256u}) {
    tools::Canvas fitted;
    std::string error;
    ASSERT_TRUE(tools::FitToBlockSize(sketch, target, fitted, error)) << target << ": " << error;
    EXPECT_EQ(tools::PackedSize(fitted.Unpacked().data()), target);
    EXPECT_EQ(fitted.palette, sketch.plain.palette);
    for (int x = 0; x < tools::kWidth; ++x) {
      EXPECT_EQ(fitted.At(x, 19), 0) << "outside the region";
      EXPECT_EQ(fitted.At(x, 120), 0) << "outside the region";
    }
  }
}

TEST(DetailFitting, SaysWhyASizeCannotBeReached) {
  const tools::Sketch sketch = BandSketch();
  // One target lies below and one above the range of sizes reached in the test before.
  for (size_t target : {9u, 60000u}) {
    tools::Canvas fitted;
    std::string error;
    EXPECT_FALSE(tools::FitToBlockSize(sketch, target, fitted, error)) << target;
    EXPECT_NE(error.find("cannot reach " + std::to_string(target)), std::string::npos) << error;
  }
}

TEST(DetailFitting, NamesThePicturesItKnows) {
  tools::PsfFont font;
  tools::Canvas picture;
  std::string error;
  EXPECT_FALSE(tools::DrawFittedPicture("sunset", font, picture, error));
  EXPECT_NE(error.find("\"sunset\""), std::string::npos) << error;
}

}  // namespace
