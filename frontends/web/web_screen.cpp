#include "frontends/web/web_screen.h"

#include <cstring>

#include "pc/services/text_screen.h"
#include "pc/services/video.h"

namespace frontends {

namespace {
constexpr uint8_t kOpaque = 255;
}  // namespace

void WebScreen::Draw(uint32_t refresh) {
  if (pc::CurrentVideoMode() == pc::kGraphicsMode) {
    DrawGraphics();
  } else {
    DrawText(refresh);
  }
}

void WebScreen::DrawGraphics() {
  width_ = pc::kScreenWidth;
  height_ = pc::kScreenHeight;
  std::array<std::array<uint8_t, 4>, 256> colours;
  const uint8_t* dac = pc::DacPalette();
  for (size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {pc::WidenDacValue(dac[3 * i]), pc::WidenDacValue(dac[3 * i + 1]),
                  pc::WidenDacValue(dac[3 * i + 2]), kOpaque};
  }
  const uint8_t* pixels = pc::VideoMemory();
  for (int i = 0; i < pc::kVideoMemoryBytes; ++i) {
    std::memcpy(&rgba_[4 * i], colours[pixels[i]].data(), 4);
  }
}

void WebScreen::DrawText(uint32_t refresh) {
  width_ = pc::kTextPixelWidth;
  height_ = pc::kTextPixelHeight;
  pc::RenderTextScreen(pc::CurrentTextScreen(), refresh, text_rgb_.data());
  for (int i = 0; i < kLargestPixels; ++i) {
    rgba_[4 * i] = text_rgb_[3 * i];
    rgba_[4 * i + 1] = text_rgb_[3 * i + 1];
    rgba_[4 * i + 2] = text_rgb_[3 * i + 2];
    rgba_[4 * i + 3] = kOpaque;
  }
}

}  // namespace frontends
