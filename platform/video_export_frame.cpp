#include "platform/video_export_frame.h"

#include <cstring>

#include "platform/png_writer.h"
#include "platform/text_renderer.h"
#include "platform/video.h"

namespace platform {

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
  constexpr int kWide = kVideoWidth / kScreenWidth;
  constexpr int kTall = kVideoHeight / kScreenHeight;
  constexpr int kBlockBytes = kWide * 3;
  // Each palette entry as the run of video pixels one screen pixel becomes.
  uint8_t blocks[256][kBlockBytes];
  for (int entry = 0; entry < 256; ++entry) {
    for (int component = 0; component < 3; ++component) {
      const uint8_t value = WidenDacValue(dac_palette[entry * 3 + component]);
      for (int i = 0; i < kWide; ++i) blocks[entry][i * 3 + component] = value;
    }
  }
  // Rows are laid out first in the top 200 rows, then spread downwards from the bottom.
  for (int y = 0; y < kScreenHeight; ++y) {
    uint8_t* out = frame + static_cast<size_t>(y) * kRowBytes;
    const uint8_t* row = pixels + y * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x, out += kBlockBytes) {
      std::memcpy(out, blocks[row[x]], kBlockBytes);
    }
  }
  RepeatRows(frame, kScreenHeight, kTall);
}

void ScaleTextScreen(const uint8_t* text_rgb, uint8_t* frame) {
  constexpr int kTall = kVideoHeight / kTextPixelHeight;
  for (int y = 0; y < kTextPixelHeight; ++y) {
    const uint8_t* in = text_rgb + static_cast<size_t>(y) * kTextPixelWidth * 3;
    uint8_t* out = frame + static_cast<size_t>(y) * kRowBytes;
    for (int x = 0; x < kVideoWidth; ++x, out += 3) {
      std::memcpy(out, in + (x * kTextPixelWidth / kVideoWidth) * 3, 3);
    }
  }
  RepeatRows(frame, kTextPixelHeight, kTall);
}

}  // namespace platform
