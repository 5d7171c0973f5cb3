/*
 * Converts either kind of screen into one RGBA buffer sized for the larger text picture. Each Draw
 * also sets the width and height, which tell the reader how much of the buffer belongs to the
 * current picture.
 */
#include "frontends/web/web_screen.h"

#include <cstring>

namespace frontends {

namespace {
constexpr uint8_t kOpaque = 255;
}  // namespace

void WebScreen::Draw(const pc::ScreenView& screen, uint32_t refresh) {
  if (screen.graphics()) {
    DrawGraphics(screen);
  } else {
    DrawText(screen, refresh);
  }
}

void WebScreen::DrawGraphics(const pc::ScreenView& screen) {
  width_ = pc::kScreenWidth;
  height_ = pc::kScreenHeight;
  std::array<std::array<uint8_t, 4>, 256> colours;
  const uint8_t* dac = screen.dac_palette.data();
  // Widening the 256 palette entries once leaves one table look-up per pixel. Entry 5, for
  // example, comes from DAC bytes 15 to 17.
  for (size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {pc::WidenDacValue(dac[3 * i]), pc::WidenDacValue(dac[3 * i + 1]),
                  pc::WidenDacValue(dac[3 * i + 2]), kOpaque};
  }
  const uint8_t* pixels = screen.pixels.data();
  for (int i = 0; i < pc::kVideoMemoryBytes; ++i) {
    std::memcpy(&rgba_[4 * i], colours[pixels[i]].data(), 4);
  }
}

void WebScreen::DrawText(const pc::ScreenView& screen, uint32_t refresh) {
  width_ = pc::kTextPixelWidth;
  height_ = pc::kTextPixelHeight;
  pc::RenderTextScreen(screen.text, refresh, text_rgb_.data());
  // The text picture fills the whole buffer; pixel 10 moves from byte 30 to byte 40 as alpha is
  // added.
  for (int i = 0; i < kLargestPixels; ++i) {
    rgba_[4 * i] = text_rgb_[3 * i];
    rgba_[4 * i + 1] = text_rgb_[3 * i + 1];
    rgba_[4 * i + 2] = text_rgb_[3 * i + 2];
    rgba_[4 * i + 3] = kOpaque;
  }
}

}  // namespace frontends
