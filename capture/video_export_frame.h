// One video frame of what the screen shows, at the screen's own size, as ffmpeg reads it: a
// binary PPM picture, whose header carries its size, so that mode 13h and the text screen can
// follow each other in one stream. ffmpeg enlarges both to the 4:3 video picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/screen_view.h"
#include "pc/text_renderer.h"

namespace capture {

// The video's picture: every mode-13h pixel becomes 5 x 6 video pixels, every text-mode pixel
// 20/9 x 3 (each 9-pixel character box exactly 20 wide), so both fill the same 4:3 picture.
inline constexpr int kVideoWidth = 1600;
inline constexpr int kVideoHeight = 1200;
// "P6\n720 400\n255\n": both screens' sizes are three digits across and down.
inline constexpr size_t kVideoFrameHeaderBytes = 15;
inline constexpr size_t kLargestVideoFrameBytes =
    kVideoFrameHeaderBytes + size_t{pc::kTextPixelWidth} * pc::kTextPixelHeight * 3;

// `pixels`: 320 x 200 palette indices; `dac_palette`: 256 x (red, green, blue), 6 bits each.
// Returns the frame's length in bytes.
size_t MakeGraphicsVideoFrame(const uint8_t* pixels, const uint8_t* dac_palette, uint8_t* frame);
// The 720 x 400 text screen as RenderTextScreen draws it at `refresh`. Returns the length.
size_t MakeTextVideoFrame(const pc::TextScreenState& screen, uint32_t refresh, uint8_t* frame);

}  // namespace capture
