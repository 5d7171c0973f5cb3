/*
 * Lays the pictures out row by row in a grey RGB image, looking each pixel up in its own picture's
 * palette.
 */
#include "tools/preview/contact_sheet.h"

#include <cstddef>

#include "pc/screen_view.h"

namespace tools {

namespace {

constexpr int kPictureWidth = 320, kPictureHeight = 200, kPaletteBytes = 768;
constexpr uint8_t kGapGrey = 48;

}  // namespace

std::vector<uint8_t> ContactSheet(const std::vector<SheetPicture>& pictures, int& width,
                                  int& height) {
  // Rounds up, so a fifth picture would open a third row; four give 664 x 424 pixels with the
  // gaps.
  const int rows = (static_cast<int>(pictures.size()) + kSheetColumns - 1) / kSheetColumns;
  width = kSheetColumns * kPictureWidth + (kSheetColumns + 1) * kSheetGap;
  height = rows * kPictureHeight + (rows + 1) * kSheetGap;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, kGapGrey);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const int left = kSheetGap + static_cast<int>(i % kSheetColumns) * (kPictureWidth + kSheetGap);
    const int top = kSheetGap + static_cast<int>(i / kSheetColumns) * (kPictureHeight + kSheetGap);
    // Each `unpacked` must hold all 64768 bytes, as the loops below index it by fixed offsets.
    const uint8_t* palette = pictures[i].unpacked.data();
    const uint8_t* pixels = palette + kPaletteBytes;
    for (int y = 0; y < kPictureHeight; ++y)
      for (int x = 0; x < kPictureWidth; ++x) {
        // Three palette bytes per colour: pixel value 10 reads bytes 30..32.
        const uint8_t* dac = palette + pixels[y * kPictureWidth + x] * 3;
        uint8_t* out = &rgb[(static_cast<size_t>(top + y) * width + left + x) * 3];
        for (int c = 0; c < 3; ++c) out[c] = pc::WidenDacValue(dac[c]);
      }
  }
  return rgb;
}

}  // namespace tools
