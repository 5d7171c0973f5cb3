/*
 * Lays a source picture on a black 320 x 200 RGB screen. Place finds the rectangle the picture
 * takes in screen pixels, Taps turns each axis of it into source positions and weights, and
 * FitPicture applies both lists row by row. Screen pixels are computed just where their centres
 * lie in both the rectangle and the area, which also keeps the sample centres inside the source.
 */
#include "tools/make/picture_fit.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

// The screen's pixels are 5 wide to 6 high, as 320 x 200 fills a 4:3 screen.
constexpr double kPixelWidth = 5.0, kPixelHeight = 6.0;

struct Placement {
  double left, top, width, height;  // the picture's extent in screen pixels, may overhang
};

Placement Place(const RgbImage& image, FitMode mode, const ScreenArea& area) {
  if (mode == FitMode::kStretch)
    return {double(area.left), double(area.top), double(area.width), double(area.height)};
  // Source pixels are square: the picture's shape in screen pixels is w / 5 by h / 6, scaled.
  const double natural_width = image.width / kPixelWidth,
               natural_height = image.height / kPixelHeight;
  const double across = area.width / natural_width, down = area.height / natural_height;
  const double scale = mode == FitMode::kContain ? std::min(across, down) : std::max(across, down);
  const double width = natural_width * scale, height = natural_height * scale;
  return {area.left + (area.width - width) / 2, area.top + (area.height - height) / 2, width,
          height};
}

// One axis of the resampling: for each output position, the source positions and weights.
struct Tap {
  int first = 0;
  std::vector<float> weights;
};

std::vector<Tap> Taps(int source_size, double start, double extent, int out_first, int out_count) {
  std::vector<Tap> taps(out_count);
  const double step = source_size / extent;  // source pixels per output pixel
  for (int i = 0; i < out_count; ++i) {
    // The half measures from pixel centres, and taking off start lets an overhanging picture begin
    // part way into its source.
    const double centre = (out_first + i + 0.5 - start) * step;
    Tap& tap = taps[i];
    if (step > 1) {
      // Shrinking weighs each source pixel by its overlap with the output pixel's span. From 640
      // to 320 the step is 2 and pixel 0 spans 0 to 2, so source pixels 0 and 1 weigh the same.
      const double from = centre - step / 2, to = centre + step / 2;
      tap.first = std::max(0, static_cast<int>(std::floor(from)));
      const int last = std::min(source_size - 1, static_cast<int>(std::ceil(to)) - 1);
      for (int s = tap.first; s <= last; ++s)
        tap.weights.push_back(
            static_cast<float>(std::min(to, s + 1.0) - std::max(from, double(s))));
    } else {
      // Enlarging blends the two nearest source pixels. From 160 to 320, output pixel 1 has its
      // centre at 0.75 and at is 0.25, giving weights 0.75 and 0.25. The clamp repeats the edge
      // pixel beyond the outermost centres.
      const double at = std::clamp(centre - 0.5, 0.0, source_size - 1.0);
      tap.first = std::min(static_cast<int>(at), source_size - 1);
      const float fraction = static_cast<float>(at - tap.first);
      tap.weights = {1 - fraction};
      if (tap.first + 1 < source_size) tap.weights.push_back(fraction);
    }
    float total = 0;
    for (float w : tap.weights) total += w;
    // A span cut off at the source's edge sums to less than the others; without the division the
    // picture's border would darken.
    for (float& w : tap.weights) w /= total;
  }
  return taps;
}

}  // namespace

std::vector<uint8_t> FitPicture(const RgbImage& image, FitMode mode, const ScreenArea& area) {
  std::vector<uint8_t> screen(kScreenWidth * kScreenHeight * 3, 0);
  const Placement place = Place(image, mode, area);
  // The screen pixels whose centres the picture covers, inside the area.
  const int x0 = std::max(area.left, static_cast<int>(std::ceil(place.left - 0.5)));
  // The end is exclusive. The ceil gives the first pixel whose centre is not before the edge: 40.6
  // gives 41, as pixel 40 has its centre at 40.5.
  const int x1 =
      std::min(area.left + area.width, static_cast<int>(std::ceil(place.left + place.width - 0.5)));
  const int y0 = std::max(area.top, static_cast<int>(std::ceil(place.top - 0.5)));
  const int y1 =
      std::min(area.top + area.height, static_cast<int>(std::ceil(place.top + place.height - 0.5)));
  // A very thin picture can miss every pixel centre, and then the screen stays black.
  if (x1 <= x0 || y1 <= y0) return screen;
  const auto across = Taps(image.width, place.left, place.width, x0, x1 - x0);
  const auto down = Taps(image.height, place.top, place.height, y0, y1 - y0);
  // Rows first, then columns, so each source row is read once.
  const int columns = x1 - x0;
  std::vector<float> sums(static_cast<size_t>(columns) * 3);
  for (int y = y0; y < y1; ++y) {
    std::fill(sums.begin(), sums.end(), 0.0f);
    const Tap& vertical = down[y - y0];
    for (size_t k = 0; k < vertical.weights.size(); ++k) {
      const uint8_t* source = &image.rgb[static_cast<size_t>(vertical.first + k) * image.width * 3];
      for (int x = 0; x < columns; ++x) {
        const Tap& horizontal = across[x];
        float r = 0, g = 0, b = 0;
        const uint8_t* p = source + static_cast<size_t>(horizontal.first) * 3;
        for (float w : horizontal.weights) {
          r += w * p[0];
          g += w * p[1];
          b += w * p[2];
          p += 3;
        }
        const float wv = vertical.weights[k];
        sums[x * 3] += wv * r;
        sums[x * 3 + 1] += wv * g;
        sums[x * 3 + 2] += wv * b;
      }
    }
    uint8_t* out = &screen[(static_cast<size_t>(y) * kScreenWidth + x0) * 3];
    // Rounding waits until both axes are summed, so that no error builds up between them.
    for (size_t i = 0; i < sums.size(); ++i)
      out[i] = static_cast<uint8_t>(std::clamp(std::lround(sums[i]), 0L, 255L));
  }
  return screen;
}

}  // namespace tools
