/*
 * Scales a picture down by area averaging. Covers works out, for one axis at a time, which source
 * pixels lie under each output pixel and with what weight; IconImage multiplies the row and column
 * weights to average colours over the rectangle under each icon pixel.
 */
#include "tools/icon/icon_image.h"

#include <algorithm>
#include <cmath>

#include "pc/screen_view.h"

namespace tools {

namespace {

struct Cover {
  int first = 0;
  std::vector<double> weights;  // of source pixels first, first + 1, ...; they sum to 1
};

// What part of each of `from` source pixels every one of `to` output pixels covers.
std::vector<Cover> Covers(int from, int to) {
  // With 5 source pixels for 2 outputs the step is 2.5: output 0 takes pixels 0, 1, 2 with weights
  // 0.4, 0.4, 0.2, and output 1 starts at pixel 2 with 0.2, 0.4, 0.4.
  std::vector<Cover> covers(static_cast<size_t>(to));
  const double step = static_cast<double>(from) / to;
  for (int out = 0; out < to; ++out) {
    const double begin = out * step, end = (out + 1) * step;
    Cover& cover = covers[static_cast<size_t>(out)];
    cover.first = static_cast<int>(std::floor(begin));
    // The second test keeps a rounded-up `end` from reaching past the last source pixel.
    for (int source = cover.first; source < end && source < from; ++source) {
      const double overlap = std::min<double>(end, source + 1) - std::max<double>(begin, source);
      cover.weights.push_back(overlap / step);
    }
  }
  return covers;
}

}  // namespace

std::vector<uint8_t> IconImage(const Canvas& picture, int size) {
  // All zeros means alpha 0, so the bands need no further writing.
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
  const int shown_height = static_cast<int>(std::lround(size * 3.0 / 4.0));
  // Size 19 shows 14 rows with 2 above; the odd row goes below.
  const int top = (size - shown_height) / 2;
  const std::vector<Cover> columns = Covers(kWidth, size);
  const std::vector<Cover> rows = Covers(kHeight, shown_height);
  for (int y = 0; y < shown_height; ++y)
    for (int x = 0; x < size; ++x) {
      double sum[3] = {0, 0, 0};
      const Cover& row = rows[static_cast<size_t>(y)];
      const Cover& column = columns[static_cast<size_t>(x)];
      for (size_t j = 0; j < row.weights.size(); ++j)
        for (size_t i = 0; i < column.weights.size(); ++i) {
          const uint8_t index =
              picture.At(column.first + static_cast<int>(i), row.first + static_cast<int>(j));
          for (int c = 0; c < 3; ++c) {
            sum[c] += row.weights[j] * column.weights[i] *
                      pc::WidenDacValue(picture.palette[index * 3 + c]);
          }
        }
      uint8_t* out = &rgba[(static_cast<size_t>(top + y) * size + x) * 4];
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::lround(sum[c]));
      out[3] = 255;
    }
  return rgba;
}

}  // namespace tools
