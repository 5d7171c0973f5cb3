// The four pictures side by side in one RGB image, each at full size with a gap between.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

inline constexpr int kSheetColumns = 2;
inline constexpr int kSheetGap = 8;

struct SheetPicture {
  std::vector<uint8_t> unpacked;  // Palette then Picture, 64768 bytes
};

// RGB rows of a kSheetColumns-wide grid; the palette's 6-bit values widened to 8 bits.
std::vector<uint8_t> ContactSheet(const std::vector<SheetPicture>& pictures, int& width,
                                  int& height);

}  // namespace tools
