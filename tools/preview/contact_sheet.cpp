/*
 * Lays decoded pictures out on a grey sheet and colours every pixel through its own picture's
 * palette. Each input must hold the palette and all pixels in full, as both are read by plain
 * offset.
 */
#include "tools/preview/contact_sheet.h"

#include <cstddef>

#include "pc/screen_view.h"

namespace tools {

namespace {

constexpr int kPaletteBytes = 768;
constexpr uint8_t kGapGrey = 48;

}  // namespace

std::vector<uint8_t> ContactSheet(std::span<const std::vector<uint8_t>> pictures, int shown_width,
                                  int shown_height, int& width, int& height) {
  // Rounds up, so three pictures take two rows. Four at 320 x 200 give a sheet of 2 * 320 + 3 * 8
  // = 664 by 2 * 200 + 3 * 8 = 424.
  const int rows = (static_cast<int>(pictures.size()) + kSheetColumns - 1) / kSheetColumns;
  width = kSheetColumns * shown_width + (kSheetColumns + 1) * kSheetGap;
  height = rows * shown_height + (rows + 1) * kSheetGap;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, kGapGrey);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const int left = kSheetGap + static_cast<int>(i % kSheetColumns) * (shown_width + kSheetGap);
    const int top = kSheetGap + static_cast<int>(i / kSheetColumns) * (shown_height + kSheetGap);
    const uint8_t* palette = pictures[i].data();
    const uint8_t* pixels = palette + kPaletteBytes;
    for (int y = 0; y < shown_height; ++y) {
      // Nearest-lower sampling: at a height of 480, row 479 reads 479 * 200 / 480 = 199, the last
      // one.
      const int row = y * pc::kScreenHeight / shown_height;
      for (int x = 0; x < shown_width; ++x) {
        const int column = x * pc::kScreenWidth / shown_width;
        const uint8_t* dac = palette + pixels[row * pc::kScreenWidth + column] * 3;
        uint8_t* out = &rgb[(static_cast<size_t>(top + y) * width + left + x) * 3];
        for (int c = 0; c < 3; ++c) out[c] = pc::WidenDacValue(dac[c]);
      }
    }
  }
  return rgb;
}

}  // namespace tools
