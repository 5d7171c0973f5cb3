// A user's picture laid onto the show's 320 x 200 screen as it is displayed: 4:3, so each
// pixel is 5 wide to 6 high.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/make/image_reader.h"

namespace tools {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;

enum class FitMode {
  kContain,  // all of the picture, bars of black where its shape differs (the default)
  kCover,    // the whole area filled, the picture's overhang cut off
  kStretch,  // the picture pulled to the area's shape
};

// The part of the screen a picture is shown in; the rest stays black.
struct ScreenArea {
  int left = 0, top = 0, width = kScreenWidth, height = kScreenHeight;
};

// 320 x 200 RGB, the picture fitted into `area` and black around it, averaged over the source
// pixels each screen pixel covers (bilinear where the picture is smaller than the area).
std::vector<uint8_t> FitPicture(const RgbImage& image, FitMode mode, const ScreenArea& area);

}  // namespace tools
