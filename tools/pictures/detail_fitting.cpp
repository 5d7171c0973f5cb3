/*
 * Searches for a mix of plain and detailed pixels whose packed size equals a block's size. A
 * binary search over the detail count first finds a prefix of the order that fits, then
 * single-pixel changes after that prefix try to close the remaining gap. Both stages edit one
 * unpacked byte buffer, so the order of calls matters: the buffer must be rebuilt for the chosen
 * prefix before the creeping starts. The drawing code gets its pixel order and its repeatable
 * noise from here too.
 */
#include "tools/pictures/detail_fitting.h"

#include <algorithm>
#include <cstdint>

#include "tools/packer/picture_packer.h"

namespace tools {

namespace {

constexpr size_t kPaletteBytes = 768;

struct Fitting {
  const Sketch& sketch;
  std::vector<uint8_t> bytes;

  explicit Fitting(const Sketch& s) : sketch(s), bytes(s.plain.Unpacked()) {}

  uint8_t& Pixel(int position) { return bytes[kPaletteBytes + position]; }

  // Pixels in order [0, count) detailed, the rest plain.
  size_t SizeWithDetail(size_t count) {
    // Writes both sides of the split, so the result doesn't depend on which count was tried
    // before.
    for (size_t j = 0; j < sketch.detail_order.size(); ++j) {
      const int p = sketch.detail_order[j];
      Pixel(p) = j < count ? sketch.detailed.pixels[p] : sketch.plain.pixels[p];
    }
    return PackedSize(bytes.data());
  }

  // One pixel at a time, keeps every change that brings the size closer without passing it.
  size_t CreepUpTo(size_t size, size_t target, size_t from) {
    const auto& order = sketch.detail_order;
    // Starts at the first plain pixel, so the prefix already chosen keeps its detailed values.
    for (size_t j = from; j < order.size() && size < target; ++j) {
      const int p = order[j];
      const uint8_t candidates[] = {sketch.detailed.pixels[p],
                                    bytes[kPaletteBytes + std::max(p - 2, 0)],
                                    bytes[kPaletteBytes + std::min(p + 2, kWidth * kHeight - 1)]};
      const uint8_t original = Pixel(p);
      for (uint8_t candidate : candidates) {
        if (candidate == original) continue;
        Pixel(p) = candidate;
        const size_t tried = PackedSize(bytes.data());
        // Strictly greater, so a change that leaves the size alone is undone, as is one for which
        // PackedSize returns 0.
        if (tried > size && tried <= target) {
          size = tried;
          break;
        }
        Pixel(p) = original;
      }
    }
    return size;
  }
};

}  // namespace

bool FitToBlockSize(const Sketch& sketch, size_t block_bytes, Canvas& fitted, std::string& error) {
  Fitting fitting(sketch);
  const size_t all = sketch.detail_order.size();
  const size_t plain_size = fitting.SizeWithDetail(0);
  const size_t full_size = fitting.SizeWithDetail(all);
  if (plain_size == 0 || full_size == 0) {
    error = "the picture uses too many byte values to be packed";
    return false;
  }
  if (plain_size > block_bytes || full_size < block_bytes) {
    error = "cannot reach " + std::to_string(block_bytes) + " bytes: without detail it packs to " +
            std::to_string(plain_size) + ", with all of it to " + std::to_string(full_size);
    return false;
  }
  size_t low = 0, high = all;  // SizeWithDetail(low) <= block_bytes < SizeWithDetail(high)
  // With all the detail already an exact fit, equal bounds skip the search.
  if (full_size == block_bytes) low = high;
  while (high - low > 1) {
    const size_t middle = (low + high) / 2;
    (fitting.SizeWithDetail(middle) <= block_bytes ? low : high) = middle;
  }
  // The last probe may have been above `low`, so the buffer is rebuilt here for CreepUpTo to start
  // from.
  size_t size = fitting.SizeWithDetail(low);
  size = fitting.CreepUpTo(size, block_bytes, low);
  if (size != block_bytes) {
    error = "the region of detail reaches " + std::to_string(size) + " bytes but not exactly " +
            std::to_string(block_bytes);
    return false;
  }
  // Copying `plain` brings the palette along; `fitted` is left untouched on every failing path.
  fitted = sketch.plain;
  std::copy(fitting.bytes.begin() + kPaletteBytes, fitting.bytes.end(), fitted.pixels.begin());
  return true;
}

std::vector<int> DetailOrder(const std::function<bool(int x, int y)>& in_region,
                             const std::function<double(int x, int y)>& key) {
  struct Entry {
    double key;
    double tie;
    int position;
  };
  std::vector<Entry> entries;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (in_region(x, y)) entries.push_back({key(x, y), PixelNoise(x, y, 7), y * kWidth + x});
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.key != b.key ? a.key < b.key : a.tie < b.tie;
  });
  std::vector<int> order;
  order.reserve(entries.size());
  for (const Entry& e : entries) order.push_back(e.position);
  return order;
}

double PixelNoise(int x, int y, unsigned salt) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               salt * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // 24 bits over 2^24 stay below 1, so DrawTitle can scale by 4 and truncate to get 0..3.
  return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

}  // namespace tools
