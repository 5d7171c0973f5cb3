/*
 * Reduces RGB screens to palette indices under one shared palette of 6-bit values. ReduceScreens
 * widens each screen to RGBA, gathers them in one libimagequant histogram, quantises that once and
 * maps each screen to the result. A last pass renumbers the colours so that black is entry 0. The
 * library's handles sit in one Quantiser, whose destructor releases them on each return path.
 */
#include "tools/make/palette_reduction.h"

#include <libimagequant.h>
#ifdef _OPENMP
#include <omp.h>
#endif

#include <memory>

#include "tools/make/picture_fit.h"

namespace tools {

namespace {

constexpr size_t kScreenPixels = kScreenWidth * kScreenHeight;
constexpr liq_color kBlack = {0, 0, 0, 255};

struct Quantiser {
  liq_attr* attr = liq_attr_create();
  liq_histogram* histogram = nullptr;
  liq_result* result = nullptr;
  std::vector<liq_image*> images;
  ~Quantiser() {
    for (liq_image* image : images) liq_image_destroy(image);
    if (result) liq_result_destroy(result);
    if (histogram) liq_histogram_destroy(histogram);
    if (attr) liq_attr_destroy(attr);
  }
};

// Needs at least 192000 bytes, three for each of the 64000 pixels. Alpha is 255 throughout, so the
// quantiser meets only opaque colours.
std::vector<uint8_t> Rgba(const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> rgba(kScreenPixels * 4);
  for (size_t i = 0; i < kScreenPixels; ++i) {
    rgba[i * 4] = rgb[i * 3];
    rgba[i * 4 + 1] = rgb[i * 3 + 1];
    rgba[i * 4 + 2] = rgb[i * 3 + 2];
    rgba[i * 4 + 3] = 255;
  }
  return rgba;
}

// Rounds to the nearest of 64 levels: 255 gives 16192 / 255 = 63, 3 gives 316 / 255 = 1, and 0 to
// 2 give 0.
uint8_t SixBits(uint8_t value) {
  return static_cast<uint8_t>((value * 63 + 127) / 255);
}

}  // namespace

bool ReduceScreens(const std::vector<const std::vector<uint8_t>*>& screens,
                   const Reduction& reduction, ReducedScreens& reduced, std::string& error) {
  // libimagequant shares its work out through OpenMP; a 320 x 200 screen is too small for
  // that to pay, and on a busy machine the threads mostly wait for each other (5x slower).
#ifdef _OPENMP
  omp_set_num_threads(1);
#endif
  Quantiser q;
  std::vector<std::vector<uint8_t>> rgba;
  for (const auto* screen : screens) rgba.push_back(Rgba(*screen));
  // The DAC keeps 6 bits of each colour, so the quantiser need not tell finer shades apart.
  if (!q.attr || liq_set_max_colors(q.attr, reduction.colours + 1) != LIQ_OK ||
      liq_set_min_posterization(q.attr, 2) != LIQ_OK || liq_set_speed(q.attr, 4) != LIQ_OK ||
      !(q.histogram = liq_histogram_create(q.attr)) ||
      liq_histogram_add_fixed_color(q.histogram, kBlack, 0) != LIQ_OK) {
    error = "the colour quantiser could not be set up";
    return false;
  }
  // The pixel buffers are all in place before the first image is made, since each image refers to
  // its buffer by pointer and is read again at the remapping.
  for (auto& pixels : rgba) {
    q.images.push_back(
        liq_image_create_rgba(q.attr, pixels.data(), kScreenWidth, kScreenHeight, 0));
    if (!q.images.back() ||
        liq_histogram_add_image(q.histogram, q.attr, q.images.back()) != LIQ_OK) {
      error = "the colour quantiser could not read a picture";
      return false;
    }
  }
  if (liq_histogram_quantize(q.histogram, q.attr, &q.result) != LIQ_OK) {
    error = "the colour quantiser found no palette";
    return false;
  }
  liq_set_dithering_level(q.result, reduction.dither);
  reduced.pixels.assign(screens.size(), std::vector<uint8_t>(kScreenPixels));
  for (size_t i = 0; i < screens.size(); ++i)
    if (liq_write_remapped_image(q.result, q.images[i], reduced.pixels[i].data(), kScreenPixels) !=
        LIQ_OK) {
      error = "the colour quantiser could not map a picture to its palette";
      return false;
    }
  // The quantiser's black goes to entry 0; its other colours follow from entry 1.
  const liq_palette* palette = liq_get_palette(q.result);
  // Maps the quantiser's index to the final one. With its black at index 5, indices 0-4 become
  // 1-5, 5 becomes 0 and 6 stays 6.
  std::array<uint8_t, 256> entry{};
  uint8_t next = 1;
  bool black_placed = false;
  reduced.palette.fill(0);
  for (unsigned i = 0; i < palette->count; ++i) {
    const liq_color& c = palette->entries[i];
    const bool black = SixBits(c.r) == 0 && SixBits(c.g) == 0 && SixBits(c.b) == 0;
    // Black is judged after rounding to 6 bits, so (2, 2, 2) counts too. A second such colour gets
    // an entry of its own.
    if (black && !black_placed) {
      entry[i] = 0;
      black_placed = true;
      continue;
    }
    entry[i] = next;
    reduced.palette[next * 3] = SixBits(c.r);
    reduced.palette[next * 3 + 1] = SixBits(c.g);
    reduced.palette[next * 3 + 2] = SixBits(c.b);
    ++next;
  }
  for (auto& pixels : reduced.pixels)
    for (uint8_t& p : pixels) p = entry[p];
  return true;
}

}  // namespace tools
