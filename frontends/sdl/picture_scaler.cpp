#include "frontends/sdl/picture_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace frontends {

std::vector<uint16_t> NearestSourceIndices(int source, int target) {
  std::vector<uint16_t> indices(target > 0 ? target : 0);
  if (source <= 0) return indices;
  for (int i = 0; i < target; ++i) {
    indices[i] = static_cast<uint16_t>((2LL * i + 1) * source / (2LL * target));
  }
  return indices;
}

RowBand Union(RowBand a, RowBand b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int first = std::min(a.first, b.first);
  return {first, std::max(a.end(), b.end()) - first};
}

void PictureScaler::Resize(int source_width, int source_height, int target_width,
                           int target_height) {
  source_width_ = source_width;
  source_height_ = source_height;
  columns_ = NearestSourceIndices(source_width, target_width);
  rows_ = NearestSourceIndices(source_height, target_height);
}

// The source rows only grow down the window, so the band is the window rows from the first
// showing `first` to the last showing the band's last row.
RowBand PictureScaler::TargetRowsOf(RowBand source_rows) const {
  if (source_rows.empty()) return {};
  const auto first = std::lower_bound(rows_.begin(), rows_.end(), source_rows.first);
  const auto end = std::lower_bound(first, rows_.end(), source_rows.end());
  return {static_cast<int>(first - rows_.begin()), static_cast<int>(end - first)};
}

// Each source row is widened once; the window rows that repeat it are copies of the first. The
// band starts on the first window row of its source row, so it never copies from outside.
template <typename RowScaler>
void PictureScaler::ScaleRows(RowBand target_rows, void* band_target, int pitch,
                              RowScaler scale_row) const {
  auto* bytes = static_cast<uint8_t*>(band_target);
  const size_t row_bytes = columns_.size() * sizeof(uint32_t);
  for (int y = target_rows.first; y < target_rows.end(); ++y) {
    uint8_t* row = bytes + static_cast<std::ptrdiff_t>(y - target_rows.first) * pitch;
    if (y > target_rows.first && rows_[y] == rows_[y - 1]) {
      std::memcpy(row, row - pitch, row_bytes);
    } else {
      scale_row(rows_[y], reinterpret_cast<uint32_t*>(row));
    }
  }
}

void PictureScaler::ScaleIndexed(const uint8_t* indices, const uint32_t* colours, void* target,
                                 int pitch) const {
  ScaleIndexed(indices, colours, all_source_rows(), target, pitch);
}

void PictureScaler::ScaleIndexed(const uint8_t* indices, const uint32_t* colours,
                                 RowBand source_rows, void* band_target, int pitch) const {
  ScaleRows(TargetRowsOf(source_rows), band_target, pitch, [&](int source_row, uint32_t* out) {
    const uint8_t* in = indices + source_row * source_width_;
    for (size_t x = 0; x < columns_.size(); ++x) out[x] = colours[in[columns_[x]]];
  });
}

void PictureScaler::ScaleRgb(const uint8_t* rgb, void* target, int pitch) const {
  ScaleRgb(rgb, all_source_rows(), target, pitch);
}

void PictureScaler::ScaleRgb(const uint8_t* rgb, RowBand source_rows, void* band_target,
                             int pitch) const {
  ScaleRows(TargetRowsOf(source_rows), band_target, pitch, [&](int source_row, uint32_t* out) {
    const uint8_t* in = rgb + source_row * source_width_ * 3;
    for (size_t x = 0; x < columns_.size(); ++x) {
      const uint8_t* pixel = in + columns_[x] * 3;
      out[x] = PackedColour(pixel[0], pixel[1], pixel[2]);
    }
  });
}

}  // namespace frontends
