// The pictures side by side in one RGB image, two to a row with a grey gap around each: the
// preview tool's and vgashow-make's --preview.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tools {

inline constexpr int kSheetColumns = 2;
inline constexpr int kSheetGap = 8;

// Each picture (palette then pixels, 64768 bytes, as the show decodes it) drawn at
// `shown_width` x `shown_height`, sampled from its 320 x 200 pixels (320 x 200 draws each pixel
// once; 640 x 480 as a 4:3 display shows it); the palette's 6-bit values widened to 8 bits.
std::vector<uint8_t> ContactSheet(std::span<const std::vector<uint8_t>> pictures, int shown_width,
                                  int shown_height, int& width, int& height);

}  // namespace tools
