#include "frontends/sdl/screen_layout.h"

#include <algorithm>
#include <cstdlib>

namespace frontends {

namespace {

constexpr int kMonitorAspectWidth = 4;
constexpr int kMonitorAspectHeight = 3;
constexpr int kGraphicsWidth = 320;
constexpr int kGraphicsHeight = 200;
// Whole multiples are kept when their shape is within this many thousandths of the wanted one:
// 6 x 7 on a 1440-line desktop is 2.9% wide of 4:3 and still looks right; 4 x 5 (4%) does not.
constexpr int kShapeTolerancePerMille = 30;
// A whole-multiple picture must not lose more than this share of the area the exact shape gets.
constexpr int kAreaLossPercent = 25;

PixelSize WantedShape(PixelSize source, bool square_pixels) {
  if (square_pixels) return source;
  return {kMonitorAspectWidth, kMonitorAspectHeight};
}

// The largest rectangle of exactly `shape` that fits `room`.
PixelSize LargestOfShape(PixelSize shape, PixelSize room) {
  long long width = room.width;
  long long height = width * shape.height / shape.width;
  if (height > room.height) {
    height = room.height;
    width = height * shape.width / shape.height;
  }
  return {static_cast<int>(width), static_cast<int>(height)};
}

bool CloseToShape(long long width, long long height, PixelSize shape) {
  const long long error = std::llabs(width * shape.height - height * shape.width) * 1000;
  return error <= kShapeTolerancePerMille * height * shape.width;
}

// The largest whole multiples (by area) that fit and keep the shape; 0 x 0 when none do.
PixelSize BestWholeMultiples(PixelSize source, PixelSize room, PixelSize shape) {
  PixelSize best{0, 0};
  long long best_area = 0;
  for (int y = 1; y * source.height <= room.height; ++y) {
    for (int x = 1; x * source.width <= room.width; ++x) {
      const long long width = 1LL * x * source.width;
      const long long height = 1LL * y * source.height;
      if (!CloseToShape(width, height, shape)) continue;
      if (width * height > best_area) {
        best_area = width * height;
        best = {x, y};
      }
    }
  }
  return best;
}

}  // namespace

PixelSize WindowSizeFor(int scale, bool square_pixels, PixelSize desktop) {
  const int unit_height = square_pixels ? kGraphicsHeight : kGraphicsWidth * 3 / 4;
  if (scale <= 0) {
    scale = std::max(1, std::min(desktop.width / kGraphicsWidth, desktop.height / unit_height));
  }
  return {kGraphicsWidth * scale, unit_height * scale};
}

ScreenPlacement PlaceScreen(PixelSize source, PixelSize drawable, bool square_pixels) {
  ScreenPlacement placement;
  if (source.width <= 0 || source.height <= 0 || drawable.width <= 0 || drawable.height <= 0) {
    return placement;
  }
  const PixelSize shape = WantedShape(source, square_pixels);
  const PixelSize exact = LargestOfShape(shape, drawable);
  const PixelSize multiples = BestWholeMultiples(source, drawable, shape);
  const long long exact_area = 1LL * exact.width * exact.height;
  const long long multiples_area =
      1LL * multiples.width * source.width * multiples.height * source.height;
  PixelSize size;
  if (multiples_area > 0 && multiples_area * 100 >= exact_area * (100 - kAreaLossPercent)) {
    size = {multiples.width * source.width, multiples.height * source.height};
    placement.whole_multiples = true;
  } else {
    size = exact;
  }
  placement.width = size.width;
  placement.height = size.height;
  placement.x = (drawable.width - size.width) / 2;
  placement.y = (drawable.height - size.height) / 2;
  return placement;
}

}  // namespace frontends
