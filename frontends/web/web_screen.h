// What the VGA shows, as the RGBA picture a canvas takes: the 320 x 200 frame through the DAC,
// or the 720 x 400 text screen at a refresh of the 70 Hz display.
#pragma once

#include <array>
#include <cstdint>

#include "pc/screen_view.h"
#include "pc/text_renderer.h"

namespace frontends {

class WebScreen {
 public:
  // Draws the picture of `screen`; `refresh` sets the text screen's blink phase.
  void Draw(const pc::ScreenView& screen, uint32_t refresh);
  const uint8_t* Rgba() const { return rgba_.data(); }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void DrawGraphics(const pc::ScreenView& screen);
  void DrawText(const pc::ScreenView& screen, uint32_t refresh);

  static constexpr int kLargestPixels = pc::kTextPixelWidth * pc::kTextPixelHeight;
  std::array<uint8_t, 3 * kLargestPixels> text_rgb_{};
  std::array<uint8_t, 4 * kLargestPixels> rgba_{};
  int width_ = pc::kTextPixelWidth;
  int height_ = pc::kTextPixelHeight;
};

}  // namespace frontends
