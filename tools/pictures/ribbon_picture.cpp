#include <algorithm>
#include <cmath>

#include "tools/pictures/lettering.h"
#include "tools/pictures/pictures.h"

namespace tools {

namespace {

constexpr int kStripes = 1;  // 1..24: a colour wheel, one colour per band of rows
constexpr int kStripeCount = 24;
constexpr int kLetter = 33;  // 33..48: white to pale blue, top to bottom of a word
constexpr int kLetterCount = 16;
constexpr int kShade = 49;
constexpr int kHem = 50;
constexpr int kShownRows = 141;
constexpr int kShownColumns = 318;
constexpr int kEdgeRows = 2;

void SetRibbonPalette(Canvas& canvas) {
  const Rgb wheel[] = {{63, 10, 10}, {63, 44, 0},  {30, 63, 10},
                       {0, 50, 63},  {36, 16, 63}, {63, 10, 10}};
  for (int step = 0; step < 5; ++step)
    canvas.SetRamp(kStripes + step * 5, 6, wheel[step], wheel[step + 1]);
  canvas.SetRamp(kLetter, kLetterCount, {63, 63, 63}, {40, 48, 63});
  canvas.SetColor(kShade, {4, 2, 10});
  canvas.SetColor(kHem, {63, 58, 24});
}

bool Shown(int x, int y) {
  return x < kShownColumns && y < kShownRows;
}

int Stripe(int y) {
  return (y / 6) % kStripeCount;
}

}  // namespace

Sketch DrawRibbon(const PsfFont& font) {
  Mask letters = EmptyMask();
  SetWord(font, "HELLO", 159, 6, 7, 4, letters);
  SetWord(font, "FRIENDS", 159, 74, 5, 4, letters);
  Sketch sketch;
  SetRibbonPalette(sketch.plain);
  sketch.detailed.palette = sketch.plain.palette;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint8_t plain = 0, detailed = 0;
      if (!Shown(x, y)) {
      } else if (y < kEdgeRows || y >= kShownRows - kEdgeRows) {
        plain = detailed = kHem;  // bright hems outline the band against the black screen
      } else if (MaskAt(letters, x, y)) {
        const int row_in_word = (y < 72 ? y - 6 : y - 74);
        plain = detailed =
            static_cast<uint8_t>(kLetter + std::clamp(row_in_word / 4, 0, kLetterCount - 1));
      } else if (MaskAt(letters, x - 2, y - 2)) {
        plain = detailed = kShade;
      } else {
        plain = static_cast<uint8_t>(kStripes + Stripe(y));
        // Detail: the bands blend into each other by an ordered dither.
        const int next = (y + 3) / 6;
        const bool take_next = ((y + 3) % 6) * 3 > BayerThreshold(x, y);
        detailed = static_cast<uint8_t>(kStripes + (take_next ? next : y / 6) % kStripeCount);
      }
      sketch.plain.pixels[y * kWidth + x] = plain;
      sketch.detailed.pixels[y * kWidth + x] = detailed;
    }
  sketch.detail_order = DetailOrder(
      [&](int x, int y) {
        const int at = y * kWidth + x;
        return sketch.plain.pixels[at] != sketch.detailed.pixels[at];
      },
      // Band edges blend from the middle of the banner outwards.
      [](int x, int y) { return std::abs((y + 3) / 6 - 11.5) + 0.9 * PixelNoise(x, y, 5); });
  return sketch;
}

}  // namespace tools
