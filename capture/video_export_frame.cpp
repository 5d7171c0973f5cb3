#include "capture/video_export_frame.h"

#include <cstring>

#include "pc/text_renderer.h"
#include "pc/vga_state.h"
#include "pc/video.h"

namespace capture {

namespace {

constexpr int kRowBytes = kVideoWidth * 3;

// Repeats each of `rows` finished video rows so that every source row is `height` tall.
void RepeatRows(uint8_t* frame, int source_rows, int height) {
  for (int row = source_rows - 1; row >= 0; --row) {
    const uint8_t* source = frame + static_cast<size_t>(row) * kRowBytes;
    for (int copy = height - 1; copy >= 0; --copy) {
      uint8_t* target = frame + (static_cast<size_t>(row) * height + copy) * kRowBytes;
      if (target != source) std::memcpy(target, source, kRowBytes);
    }
  }
}

}  // namespace

void ScaleGraphicsScreen(const uint8_t* pixels, const uint8_t* dac_palette, uint8_t* frame) {
  constexpr int kWide = kVideoWidth / pc::kScreenWidth;
  constexpr int kTall = kVideoHeight / pc::kScreenHeight;
  constexpr int kBlockBytes = kWide * 3;
  // Each palette entry as the run of video pixels one screen pixel becomes.
  uint8_t blocks[256][kBlockBytes];
  for (int entry = 0; entry < 256; ++entry) {
    for (int component = 0; component < 3; ++component) {
      const uint8_t value = pc::WidenDacValue(dac_palette[entry * 3 + component]);
      for (int i = 0; i < kWide; ++i) blocks[entry][i * 3 + component] = value;
    }
  }
  // Rows are laid out first in the top 200 rows, then spread downwards from the bottom.
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    uint8_t* out = frame + static_cast<size_t>(y) * kRowBytes;
    const uint8_t* row = pixels + y * pc::kScreenWidth;
    for (int x = 0; x < pc::kScreenWidth; ++x, out += kBlockBytes) {
      std::memcpy(out, blocks[row[x]], kBlockBytes);
    }
  }
  RepeatRows(frame, pc::kScreenHeight, kTall);
}

void ScaleTextScreen(const uint8_t* text_rgb, uint8_t* frame) {
  constexpr int kTall = kVideoHeight / pc::kTextPixelHeight;
  for (int y = 0; y < pc::kTextPixelHeight; ++y) {
    const uint8_t* in = text_rgb + static_cast<size_t>(y) * pc::kTextPixelWidth * 3;
    uint8_t* out = frame + static_cast<size_t>(y) * kRowBytes;
    for (int x = 0; x < kVideoWidth; ++x, out += 3) {
      std::memcpy(out, in + (x * pc::kTextPixelWidth / kVideoWidth) * 3, 3);
    }
  }
  RepeatRows(frame, pc::kTextPixelHeight, kTall);
}

}  // namespace capture
