// The emulated screen enlarged to the size it is shown at, once per change, so the renderer
// only copies. Sharp and smooth at once: each pixel is repeated by the largest whole multiple
// that fits, and only the rest is filtered (linearly when enlarging, by area when reducing), so
// that text keeps its strokes at any window size.
#pragma once

#include <cstdint>
#include <vector>

namespace frontends {

// The source pixels that make each of `target` pixels along one axis, with their shares.
struct AxisFilter {
  static constexpr uint32_t kWhole = 256;

  struct Tap {
    uint16_t source;
    uint16_t weight;  // of kWhole
  };
  // The taps of target pixel i are taps[first[i]] up to taps[first[i + 1]], in source order.
  std::vector<uint32_t> first;
  std::vector<Tap> taps;

  int size() const { return first.empty() ? 0 : static_cast<int>(first.size()) - 1; }
  const Tap* begin(int i) const { return taps.data() + first[i]; }
  const Tap* end(int i) const { return taps.data() + first[i + 1]; }
};

// Sharp-bilinear along one axis: `source` pixels repeated by the largest whole multiple of them
// in `target` (at least once), then brought to `target` by a linear filter, or by area where
// that is smaller. Whole multiples take one source pixel each.
AxisFilter SharpBilinearFilter(int source, int target);

// 0xFFRRGGBB: the same bits serve ARGB8888 and XRGB8888 textures.
inline uint32_t PackedColour(uint8_t red, uint8_t green, uint8_t blue) {
  return 0xFF000000u | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
}

// The DAC's 256 x (red, green, blue) 6-bit entries as packed colours.
void PackDacPalette(const uint8_t* dac, uint32_t* colours);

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
  int target_width() const { return columns_.size(); }
  int target_height() const { return rows_.size(); }

  RowBand all_source_rows() const { return {0, source_height_}; }
  // The target rows that show any of `source_rows`.
  RowBand TargetRowsOf(RowBand source_rows) const;

  // `indices`: source_width x source_height palette indices into `colours`.
  void ScaleIndexed(const uint8_t* indices, const uint32_t* colours, void* target, int pitch);
  // Only the target rows that show `source_rows`, which alone changed since the last call;
  // `band_target` is the first of them.
  void ScaleIndexed(const uint8_t* indices, const uint32_t* colours, RowBand source_rows,
                    void* band_target, int pitch);
  // `rgb`: source_width x source_height pixels of (red, green, blue).
  void ScaleRgb(const uint8_t* rgb, void* target, int pitch);
  void ScaleRgb(const uint8_t* rgb, RowBand source_rows, void* band_target, int pitch);

 private:
  // A target pixel of at most two neighbouring source pixels: `source`, and `source` + 1 with
  // `next_weight` (0 for none), the shape of every filter but a reduction's.
  struct Pair {
    uint16_t source;
    uint16_t next_weight;
  };
  // Empty when some target pixel takes more than two.
  static std::vector<Pair> PairsOf(const AxisFilter& filter);
  static bool AllWhole(const std::vector<Pair>& pairs);

  template <typename SourcePixel>
  void Scale(RowBand source_rows, void* band_target, int pitch, SourcePixel pixel);
  template <typename SourcePixel>
  void WidenRow(int y, SourcePixel pixel, uint32_t* out) const;
  void BlendRows(int y, uint32_t* out) const;
  bool RepeatsRowAbove(int y) const;

  int source_width_ = 0;
  int source_height_ = 0;
  AxisFilter columns_;
  AxisFilter rows_;
  std::vector<Pair> column_pairs_;
  // Every column, or row, one source pixel: the common cases, kept to plain lookups and copies.
  bool columns_whole_ = false;
  bool rows_whole_ = false;
  std::vector<Pair> row_pairs_;
  // Each source row filtered to the target's width, kept for the target rows that blend it
  // with rows that did not change; none when rows are whole.
  std::vector<uint32_t> widened_;
  bool widened_valid_ = false;
};

}  // namespace frontends
