// One video frame of what the screen shows, scaled to 4:3 with sharp pixels.
#pragma once

#include <cstdint>

namespace capture {

// Every mode-13h pixel becomes 5 x 6 video pixels, every text-mode pixel 20/9 x 3 (each
// 9-pixel character box exactly 20 wide), so both fill the same 4:3 picture.
inline constexpr int kVideoWidth = 1600;
inline constexpr int kVideoHeight = 1200;
inline constexpr int kVideoFrameBytes = kVideoWidth * kVideoHeight * 3;

// `pixels`: 320 x 200 palette indices; `dac_palette`: 256 x (red, green, blue), 6 bits each.
void ScaleGraphicsScreen(const uint8_t* pixels, const uint8_t* dac_palette, uint8_t* frame);
// `text_rgb`: the 720 x 400 text screen as RenderTextScreen draws it.
void ScaleTextScreen(const uint8_t* text_rgb, uint8_t* frame);

}  // namespace capture
