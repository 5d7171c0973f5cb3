// The emulated screen enlarged to the size it is shown at, once per change, so the renderer
// only copies: every window pixel takes the colour of the source pixel under its centre.
#pragma once

#include <cstdint>
#include <vector>

namespace frontends {

// For each of `target` window pixels along one axis, the one of `source` pixels under its
// centre: whole multiples when `target` is one, otherwise runs of two lengths one apart.
std::vector<uint16_t> NearestSourceIndices(int source, int target);

// 0xFFRRGGBB: the same bits serve ARGB8888 and XRGB8888 textures.
inline uint32_t PackedColour(uint8_t red, uint8_t green, uint8_t blue) {
  return 0xFF000000u | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
}

// Rows [first, first + count) of a picture.
struct RowBand {
  int first = 0;
  int count = 0;
  bool empty() const { return count <= 0; }
  int end() const { return first + count; }
};

// The smallest band holding both.
RowBand Union(RowBand a, RowBand b);

class PictureScaler {
 public:
  void Resize(int source_width, int source_height, int target_width, int target_height);
  int target_width() const { return static_cast<int>(columns_.size()); }
  int target_height() const { return static_cast<int>(rows_.size()); }

  RowBand all_source_rows() const { return {0, source_height_}; }
  // The window rows that show `source_rows`.
  RowBand TargetRowsOf(RowBand source_rows) const;

  // `indices`: source_width x source_height palette indices into `colours`.
  void ScaleIndexed(const uint8_t* indices, const uint32_t* colours, void* target, int pitch) const;
  // Only the window rows that show `source_rows`; `band_target` is the first of them.
  void ScaleIndexed(const uint8_t* indices, const uint32_t* colours, RowBand source_rows,
                    void* band_target, int pitch) const;
  // `rgb`: source_width x source_height pixels of (red, green, blue).
  void ScaleRgb(const uint8_t* rgb, void* target, int pitch) const;
  void ScaleRgb(const uint8_t* rgb, RowBand source_rows, void* band_target, int pitch) const;

 private:
  template <typename RowScaler>
  void ScaleRows(RowBand target_rows, void* band_target, int pitch, RowScaler scale_row) const;

  int source_width_ = 0;
  int source_height_ = 0;
  std::vector<uint16_t> columns_;
  std::vector<uint16_t> rows_;
};

}  // namespace frontends
