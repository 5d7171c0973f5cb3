// A Palette and Picture being drawn.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tools {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;

struct Rgb {
  double r, g, b;  // 0..63
};

struct Canvas {
  std::array<uint8_t, 768> palette{};
  std::array<uint8_t, kWidth * kHeight> pixels{};

  void SetColor(int index, Rgb color);
  // Entries first..first+count-1 blend from `from` to `to`.
  void SetRamp(int first, int count, Rgb from, Rgb to);
  uint8_t At(int x, int y) const { return pixels[y * kWidth + x]; }
  // The 64768 bytes the codec packs: the Palette, then the Picture.
  std::vector<uint8_t> Unpacked() const;
};

// 4x4 ordered dither threshold in 0..15, for blending two colours by a fraction.
int BayerThreshold(int x, int y);

}  // namespace tools
