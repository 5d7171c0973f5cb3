/*
 * Scales pictures to a window by nearest neighbour. Resize works out once which source column and
 * row each target pixel takes, and both scaling methods reuse those tables, differing only in how
 * they turn a source row into 32-bit colours. Call Resize first, and again when either size
 * changes.
 */
#include "platform/sdl/picture_scaler.h"

#include <cstring>

namespace platform {

std::vector<uint16_t> NearestSourceIndices(int source, int target) {
  std::vector<uint16_t> indices(target > 0 ? target : 0);
  if (source <= 0) return indices;
  for (int i = 0; i < target; ++i) {
    // Takes the source pixel under the centre of each target pixel: stretching 2 pixels to 5 gives
    // 0, 0, 1, 1, 1. The 2LL keeps the product in 64 bits.
    indices[i] = static_cast<uint16_t>((2LL * i + 1) * source / (2LL * target));
  }
  return indices;
}

void PictureScaler::Resize(int source_width, int source_height, int target_width,
                           int target_height) {
  source_width_ = source_width;
  columns_ = NearestSourceIndices(source_width, target_width);
  rows_ = NearestSourceIndices(source_height, target_height);
}

// Each source row is widened once; the window rows that repeat it are copies of the first.
template <typename RowScaler>
void PictureScaler::ScaleRows(void* target, int pitch, RowScaler scale_row) const {
  auto* bytes = static_cast<uint8_t*>(target);
  const size_t row_bytes = columns_.size() * sizeof(uint32_t);
  for (size_t y = 0; y < rows_.size(); ++y) {
    uint8_t* row = bytes + y * pitch;
    if (y > 0 && rows_[y] == rows_[y - 1]) {
      // Only the pixels are copied; padding between the row's end and the pitch is left alone.
      std::memcpy(row, row - pitch, row_bytes);
    } else {
      scale_row(rows_[y], reinterpret_cast<uint32_t*>(row));
    }
  }
}

void PictureScaler::ScaleIndexed(const uint8_t* indices, const uint32_t* colours, void* target,
                                 int pitch) const {
  ScaleRows(target, pitch, [&](int source_row, uint32_t* out) {
    const uint8_t* in = indices + source_row * source_width_;
    for (size_t x = 0; x < columns_.size(); ++x) out[x] = colours[in[columns_[x]]];
  });
}

void PictureScaler::ScaleRgb(const uint8_t* rgb, void* target, int pitch) const {
  ScaleRows(target, pitch, [&](int source_row, uint32_t* out) {
    const uint8_t* in = rgb + source_row * source_width_ * 3;
    for (size_t x = 0; x < columns_.size(); ++x) {
      const uint8_t* pixel = in + columns_[x] * 3;
      out[x] = PackedColour(pixel[0], pixel[1], pixel[2]);
    }
  });
}

}  // namespace platform
