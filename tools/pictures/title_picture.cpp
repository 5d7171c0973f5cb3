#include <algorithm>
#include <cmath>

#include "tools/pictures/lettering.h"
#include "tools/pictures/pictures.h"

namespace tools {

namespace {

constexpr int kNight = 1;  // 1..32: the backdrop, deep blue to bright blue
constexpr int kNightCount = 32;
constexpr int kGold = 33;  // 33..64: the letters, dark amber to pale yellow
constexpr int kGoldCount = 32;
constexpr int kRim = 65;  // 65..72: the red rim, dark to light
constexpr int kShadow = 73;
constexpr int kStar = 74;  // 74..77: dim to bright
constexpr int kStarCount = 4;

void SetTitlePalette(Canvas& canvas) {
  canvas.SetRamp(kNight, kNightCount, {2, 2, 12}, {14, 26, 63});
  canvas.SetRamp(kGold, kGoldCount / 2, {40, 14, 0}, {63, 44, 4});
  canvas.SetRamp(kGold + kGoldCount / 2, kGoldCount / 2, {63, 46, 6}, {63, 63, 44});
  canvas.SetRamp(kRim, 8, {30, 0, 4}, {63, 16, 12});
  canvas.SetColor(kShadow, {1, 1, 6});
  canvas.SetRamp(kStar, kStarCount, {24, 30, 48}, {63, 63, 63});
}

// The backdrop brightens towards the middle row, behind the gap between the two words.
uint8_t Backdrop(int y) {
  const double closeness = 1.0 - std::abs(y - 100) / 100.0;
  return static_cast<uint8_t>(kNight + std::lround(closeness * closeness * (kNightCount - 1)));
}

bool OnRim(int x, int y) {
  return x < 8 || x > 311 || y < 6 || y > 193;
}

}  // namespace

Sketch DrawTitle(const PsfFont& font) {
  Mask letters = EmptyMask();
  SetWord(font, "VGA", 160, 14, 12, 5, letters);
  SetWord(font, "SHOW", 160, 104, 9, 5, letters);
  Mask shadow = EmptyMask();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) shadow[y * kWidth + x] = MaskAt(letters, x - 3, y - 3);

  Sketch sketch;
  SetTitlePalette(sketch.plain);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint8_t plain, detailed;
      if (OnRim(x, y)) {
        const int depth = std::min(y, 199 - y);  // solid sides: one run each
        plain = detailed = static_cast<uint8_t>(kRim + std::min(depth, 7));
      } else if (MaskAt(letters, x, y)) {
        const int row_in_line = (y < 100 ? y - 14 : y - 104);
        plain = detailed =
            static_cast<uint8_t>(kGold + std::clamp(row_in_line * kGoldCount / 80, 0, 31));
      } else if (MaskAt(shadow, x, y)) {
        plain = detailed = kShadow;
      } else {
        // Detail: stars scattered over the backdrop.
        plain = Backdrop(y);
        detailed =
            static_cast<uint8_t>(kStar + static_cast<int>(PixelNoise(x, y, 11) * kStarCount));
      }
      sketch.plain.pixels[y * kWidth + x] = plain;
      sketch.detailed.pixels[y * kWidth + x] = detailed;
    }
  sketch.detailed.palette = sketch.plain.palette;
  sketch.detail_order = DetailOrder(
      [&](int x, int y) { return !OnRim(x, y) && !MaskAt(letters, x, y) && !MaskAt(shadow, x, y); },
      [](int x, int y) { return PixelNoise(x, y, 1); });
  return sketch;
}

}  // namespace tools
