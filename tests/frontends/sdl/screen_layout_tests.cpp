/*
 * Checks two calculations against tables of sizes, without opening a window: where a picture lies
 * in the drawable area, and how large a window opens. PlaceScreen rows run as separately named
 * tests, while WindowSizeFor rows share one test and are told apart by the failure message. Both
 * tables cover the 4:3 monitor shape and square pixels, along with sizes too small for the
 * picture.
 */
#include "frontends/sdl/screen_layout.h"

#include <gtest/gtest.h>

namespace frontends {
namespace {

struct PlacementCase {
  const char* name;
  PixelSize source;
  PixelSize drawable;
  // False asks for 4:3, so 320 x 200 fills 1600 x 1200; true gives pixels equal sides, so it fills
  // 1600 x 1000.
  bool square_pixels;
  // Spare space is halved, rounding down: 100 x 75 in 100 x 100 leaves 25 lines, so y is 12. The
  // two whole multiples may differ, as 5 x 6 does.
  ScreenPlacement expected;
};

class PlaceScreenTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceScreenTest, CentresTheMonitorShape) {
  const PlacementCase& c = GetParam();
  const ScreenPlacement placed = PlaceScreen(c.source, c.drawable, c.square_pixels);
  EXPECT_EQ(placed.x, c.expected.x);
  EXPECT_EQ(placed.y, c.expected.y);
  EXPECT_EQ(placed.width, c.expected.width);
  EXPECT_EQ(placed.height, c.expected.height);
  EXPECT_EQ(placed.whole_multiples, c.expected.whole_multiples);
}

constexpr PixelSize kGraphics{320, 200};
// In 1600 x 1200 the largest whole multiples are 2 x 3, giving 1440 x 1200, a tenth too narrow for
// 4:3, so that row expects the exact shape.
constexpr PixelSize kText{720, 400};

INSTANTIATE_TEST_SUITE_P(
    Layouts, PlaceScreenTest,
    testing::Values(
        // 5 x 6 is the exact VGA shape.
        PlacementCase{
            "GraphicsAt1600x1200", kGraphics, {1600, 1200}, false, {0, 0, 1600, 1200, true}},
        // No whole multiples keep 4:3 in 1080 lines: the exact shape.
        PlacementCase{
            "GraphicsAt1920x1080", kGraphics, {1920, 1080}, false, {240, 0, 1440, 1080, false}},
        // 6 x 7 is 2.9% wide of 4:3: close enough to keep every pixel whole.
        PlacementCase{
            "GraphicsAt2560x1440", kGraphics, {2560, 1440}, false, {320, 20, 1920, 1400, true}},
        PlacementCase{
            "GraphicsInAWideWindow", kGraphics, {2000, 1200}, false, {200, 0, 1600, 1200, true}},
        // 4 x 5 would be 4% narrow: not kept.
        PlacementCase{
            "GraphicsAt1280x1000", kGraphics, {1280, 1000}, false, {0, 20, 1280, 960, false}},
        PlacementCase{
            "GraphicsSquareAt1600x1000", kGraphics, {1600, 1000}, true, {0, 0, 1600, 1000, true}},
        PlacementCase{
            "GraphicsSquareInATallWindow", kGraphics, {700, 900}, true, {30, 250, 640, 400, true}},
        PlacementCase{"TextAt1600x1200", kText, {1600, 1200}, false, {0, 0, 1600, 1200, false}},
        // 3 x 4 is 1.25% off 4:3.
        PlacementCase{"TextAt2160x1600", kText, {2160, 1600}, false, {0, 0, 2160, 1600, true}},
        PlacementCase{
            "TextSquareAt1600x1000", kText, {1600, 1000}, true, {80, 100, 1440, 800, true}},
        // Smaller than the source: shrunk, never cut.
        PlacementCase{
            "GraphicsInATinyWindow", kGraphics, {100, 100}, false, {0, 12, 100, 75, false}},
        PlacementCase{"MinimisedWindow", kGraphics, {0, 0}, false, {0, 0, 0, 0, false}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

struct WindowSizeCase {
  // Zero leaves the choice to the desktop size.
  int scale;
  bool square_pixels;
  PixelSize desktop;
  PixelSize expected;
};

// Scale n gives 320n x 240n, or 320n x 200n with square pixels. In 1050 lines, 4:3 stops at scale
// 4 (960 lines), but square pixels reach 5 (1000 lines).
TEST(WindowSizeFor, ScaleGivesWholeGraphicsPixelsInTheMonitorShape) {
  const WindowSizeCase cases[] = {
      {5, false, {800, 600}, {1600, 1200}},  // --scale wins over the desktop
      {1, false, {1920, 1080}, {320, 240}},  {3, true, {1920, 1080}, {960, 600}},
      {0, false, {1920, 1050}, {1280, 960}},  // the largest that fits
      {0, true, {1920, 1050}, {1600, 1000}}, {0, false, {3840, 2160}, {2880, 2160}},
      {0, false, {200, 100}, {320, 240}},  // never below one
  };
  for (const WindowSizeCase& c : cases) {
    const PixelSize size = WindowSizeFor(c.scale, c.square_pixels, c.desktop);
    EXPECT_EQ(size.width, c.expected.width) << "scale " << c.scale << " on " << c.desktop.width;
    EXPECT_EQ(size.height, c.expected.height) << "scale " << c.scale << " on " << c.desktop.width;
  }
}

}  // namespace
}  // namespace frontends
