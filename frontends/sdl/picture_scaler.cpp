#include "frontends/sdl/picture_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "pc/screen_view.h"

namespace frontends {

namespace {

using Tap = AxisFilter::Tap;

// Enlarging from `prescaled` pixels (each of `source` repeated `repeat` times): target pixel i's
// centre falls between two prescaled pixels, which share it by distance. In units of 1 / (2 x
// target) prescaled pixels, so that it stays exact.
void AddLinearTaps(int source, int repeat, int target, int i, std::vector<Tap>& taps) {
  const int64_t prescaled = int64_t{source} * repeat;
  const int64_t unit = 2 * int64_t{target};
  const int64_t centre = std::max<int64_t>(0, (2 * int64_t{i} + 1) * prescaled - target);
  const int64_t left = std::min(centre / unit, prescaled - 1);
  const int64_t right = std::min(left + 1, prescaled - 1);
  const auto first = static_cast<uint16_t>(left / repeat);
  const auto second = static_cast<uint16_t>(right / repeat);
  const auto share =
      static_cast<uint16_t>(((centre - left * unit) * AxisFilter::kWhole + unit / 2) / unit);
  if (first == second || share == 0) {
    taps.push_back({first, AxisFilter::kWhole});
  } else if (share >= AxisFilter::kWhole) {
    taps.push_back({second, AxisFilter::kWhole});
  } else {
    taps.push_back({first, static_cast<uint16_t>(AxisFilter::kWhole - share)});
    taps.push_back({second, share});
  }
}

// Reducing: target pixel i covers [i x source, (i + 1) x source) in units where source pixel k
// covers [k x target, (k + 1) x target); each takes the share it covers, so none is lost.
void AddAreaTaps(int source, int target, int i, std::vector<Tap>& taps) {
  const int64_t from = int64_t{i} * source;
  const int64_t to = from + source;
  uint32_t given = 0;
  const size_t first_tap = taps.size();
  for (int64_t k = from / target; k * target < to && k < source; ++k) {
    const int64_t covered = std::min(to, (k + 1) * target) - std::max(from, k * target);
    const auto weight = static_cast<uint16_t>(covered * AxisFilter::kWhole / source);
    taps.push_back({static_cast<uint16_t>(k), weight});
    given += weight;
  }
  // What rounding left over goes to the largest share.
  auto largest = std::max_element(taps.begin() + static_cast<std::ptrdiff_t>(first_tap), taps.end(),
                                  [](const Tap& a, const Tap& b) { return a.weight < b.weight; });
  largest->weight = static_cast<uint16_t>(largest->weight + AxisFilter::kWhole - given);
}

// Channels of 0xFFRRGGBB weighted apart: red and blue in one word, green in another.
struct WeightedSum {
  uint32_t red_blue = 0;
  uint32_t green = 0;

  void Add(uint32_t colour, uint32_t weight) {
    red_blue += (colour & 0xFF00FFu) * weight;
    green += (colour & 0x00FF00u) * weight;
  }
  uint32_t Colour() const {
    return 0xFF000000u | (red_blue >> 8 & 0xFF00FFu) | (green >> 8 & 0x00FF00u);
  }
};

// Byte by byte, as Blend does channel by channel: each weighted sum fits 16 bits, which the
// compiler takes many at a time.
void BlendChannels(const uint8_t* row, const uint8_t* next, uint8_t* out, size_t bytes,
                   uint16_t next_weight) {
  const auto weight = static_cast<uint16_t>(AxisFilter::kWhole - next_weight);
  for (size_t i = 0; i < bytes; ++i) {
    out[i] = static_cast<uint8_t>((row[i] * weight + next[i] * next_weight) >> 8);
  }
}

uint32_t Blend(uint32_t colour, uint32_t next, uint32_t next_weight) {
  WeightedSum sum;
  sum.Add(colour, AxisFilter::kWhole - next_weight);
  sum.Add(next, next_weight);
  return sum.Colour();
}

}  // namespace

AxisFilter SharpBilinearFilter(int source, int target) {
  AxisFilter filter;
  if (target <= 0) return filter;
  filter.first.reserve(static_cast<size_t>(target) + 1);
  const int repeat = source > 0 ? std::max(1, target / source) : 1;
  for (int i = 0; i < target; ++i) {
    filter.first.push_back(static_cast<uint32_t>(filter.taps.size()));
    if (source <= 0) {
      filter.taps.push_back({0, AxisFilter::kWhole});
    } else if (target < source) {
      AddAreaTaps(source, target, i, filter.taps);
    } else {
      AddLinearTaps(source, repeat, target, i, filter.taps);
    }
  }
  filter.first.push_back(static_cast<uint32_t>(filter.taps.size()));
  return filter;
}

void PackDacPalette(const uint8_t* dac, uint32_t* colours) {
  for (int i = 0; i < 256; ++i) {
    colours[i] = PackedColour(pc::WidenDacValue(dac[3 * i]), pc::WidenDacValue(dac[3 * i + 1]),
                              pc::WidenDacValue(dac[3 * i + 2]));
  }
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
  columns_ = SharpBilinearFilter(source_width, target_width);
  rows_ = SharpBilinearFilter(source_height, target_height);
  column_pairs_ = PairsOf(columns_);
  columns_whole_ =
      !column_pairs_.empty() && std::all_of(column_pairs_.begin(), column_pairs_.end(),
                                            [](const Pair& pair) { return pair.next_weight == 0; });
  row_pairs_ = PairsOf(rows_);
  rows_whole_ = AllWhole(row_pairs_);
  widened_.assign(
      rows_whole_ ? 0 : static_cast<size_t>(std::max(0, source_height)) * columns_.size(), 0);
  widened_valid_ = false;
}

bool PictureScaler::AllWhole(const std::vector<Pair>& pairs) {
  return !pairs.empty() && std::all_of(pairs.begin(), pairs.end(),
                                       [](const Pair& pair) { return pair.next_weight == 0; });
}

std::vector<PictureScaler::Pair> PictureScaler::PairsOf(const AxisFilter& filter) {
  std::vector<Pair> pairs;
  for (int i = 0; i < filter.size(); ++i) {
    const AxisFilter::Tap* tap = filter.begin(i);
    switch (filter.end(i) - tap) {
      case 1:
        pairs.push_back({tap->source, 0});
        break;
      case 2:
        pairs.push_back({tap->source, tap[1].weight});
        break;
      default:
        return {};
    }
  }
  return pairs;
}

// The taps only move down the picture, so the band is the target rows from the first whose last
// tap reaches it to the last whose first tap is in it.
RowBand PictureScaler::TargetRowsOf(RowBand source_rows) const {
  if (source_rows.empty()) return {};
  const int rows = rows_.size();
  int first = 0;
  while (first < rows && (rows_.end(first) - 1)->source < source_rows.first) ++first;
  int end = first;
  while (end < rows && rows_.begin(end)->source < source_rows.end()) ++end;
  return {first, end - first};
}

template <typename SourcePixel>
void PictureScaler::WidenRow(int y, SourcePixel pixel, uint32_t* out) const {
  if (columns_whole_) {
    for (size_t x = 0; x < column_pairs_.size(); ++x) out[x] = pixel(y, column_pairs_[x].source);
    return;
  }
  if (!column_pairs_.empty()) {
    for (size_t x = 0; x < column_pairs_.size(); ++x) {
      const Pair pair = column_pairs_[x];
      const uint32_t colour = pixel(y, pair.source);
      out[x] = pair.next_weight == 0 ? colour
                                     : Blend(colour, pixel(y, pair.source + 1), pair.next_weight);
    }
    return;
  }
  for (int x = 0; x < columns_.size(); ++x) {
    WeightedSum sum;
    for (const Tap* tap = columns_.begin(x); tap != columns_.end(x); ++tap) {
      sum.Add(pixel(y, tap->source), tap->weight);
    }
    out[x] = sum.Colour();
  }
}

bool PictureScaler::RepeatsRowAbove(int y) const {
  if (row_pairs_.empty()) return false;
  const Pair above = row_pairs_[y - 1];
  const Pair pair = row_pairs_[y];
  return pair.source == above.source && pair.next_weight == above.next_weight;
}

// Target row `y` from the widened source rows it takes.
void PictureScaler::BlendRows(int y, uint32_t* out) const {
  const size_t width = columns_.size();
  const auto widened = [&](int row) { return &widened_[static_cast<size_t>(row) * width]; };
  if (!row_pairs_.empty()) {
    const Pair pair = row_pairs_[y];
    const uint32_t* row = widened(pair.source);
    if (pair.next_weight == 0) {
      std::memcpy(out, row, width * sizeof(uint32_t));
      return;
    }
    BlendChannels(reinterpret_cast<const uint8_t*>(row),
                  reinterpret_cast<const uint8_t*>(widened(pair.source + 1)),
                  reinterpret_cast<uint8_t*>(out), width * sizeof(uint32_t), pair.next_weight);
    return;
  }
  for (size_t x = 0; x < width; ++x) {
    WeightedSum sum;
    for (const Tap* tap = rows_.begin(y); tap != rows_.end(y); ++tap) {
      sum.Add(widened(tap->source)[x], tap->weight);
    }
    out[x] = sum.Colour();
  }
}

// Each changed source row is widened once; a target row is one widened row or a blend of a few.
template <typename SourcePixel>
void PictureScaler::Scale(RowBand source_rows, void* band_target, int pitch, SourcePixel pixel) {
  const RowBand target_rows = TargetRowsOf(source_rows);
  // Whole rows blend nothing: each source row is widened straight into its first target row.
  if (!rows_whole_) {
    // The target rows also blend in rows next to the band, which must have been widened before.
    const RowBand widened_rows = widened_valid_ ? source_rows : all_source_rows();
    for (int y = widened_rows.first; y < widened_rows.end(); ++y) {
      WidenRow(y, pixel, &widened_[static_cast<size_t>(y) * columns_.size()]);
    }
    widened_valid_ = true;
  }
  auto* bytes = static_cast<uint8_t*>(band_target);
  const size_t row_bytes = columns_.size() * sizeof(uint32_t);
  for (int y = target_rows.first; y < target_rows.end(); ++y) {
    uint8_t* row = bytes + static_cast<std::ptrdiff_t>(y - target_rows.first) * pitch;
    // A row that repeats the one above is copied from it, still in the cache.
    if (y > target_rows.first && RepeatsRowAbove(y)) {
      std::memcpy(row, row - pitch, row_bytes);
    } else if (rows_whole_) {
      WidenRow(row_pairs_[y].source, pixel, reinterpret_cast<uint32_t*>(row));
    } else {
      BlendRows(y, reinterpret_cast<uint32_t*>(row));
    }
  }
}

void PictureScaler::ScaleIndexed(const uint8_t* indices, const uint32_t* colours, void* target,
                                 int pitch) {
  ScaleIndexed(indices, colours, all_source_rows(), target, pitch);
}

void PictureScaler::ScaleIndexed(const uint8_t* indices, const uint32_t* colours,
                                 RowBand source_rows, void* band_target, int pitch) {
  Scale(source_rows, band_target, pitch,
        [&](int y, int x) { return colours[indices[static_cast<size_t>(y) * source_width_ + x]]; });
}

void PictureScaler::ScaleRgb(const uint8_t* rgb, void* target, int pitch) {
  ScaleRgb(rgb, all_source_rows(), target, pitch);
}

void PictureScaler::ScaleRgb(const uint8_t* rgb, RowBand source_rows, void* band_target,
                             int pitch) {
  Scale(source_rows, band_target, pitch, [&](int y, int x) {
    const uint8_t* in = rgb + (static_cast<size_t>(y) * source_width_ + x) * 3;
    return PackedColour(in[0], in[1], in[2]);
  });
}

}  // namespace frontends
