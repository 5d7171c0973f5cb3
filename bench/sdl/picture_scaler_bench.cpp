// One frame of the window's picture enlarged to the size it is shown at.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "frontends/sdl/picture_scaler.h"

namespace {

constexpr int kGraphicsWidth = 320;
constexpr int kGraphicsHeight = 200;
constexpr int kTextWidth = 720;
constexpr int kTextHeight = 400;

// Resize runs once before the timed loop, so the figure covers scaling alone and leaves out any
// set-up done for a new size.
void BM_GraphicsFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  std::vector<uint8_t> indices(kGraphicsWidth * kGraphicsHeight);
  // The i / 320 term shifts each row by one: without it row 4 would start at 0 like row 0, since
  // 1280 * 7 wraps to 0; with it, row 4 starts at 4.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i * 7 + i / 320);
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = frontends::PackedColour(i, 255 - i, i / 2);
  std::vector<uint32_t> target(static_cast<size_t>(width) * height);
  frontends::PictureScaler scaler;
  scaler.Resize(kGraphicsWidth, kGraphicsHeight, width, height);
  for (auto _ : state) {
    scaler.ScaleIndexed(indices.data(), colours, target.data(), width * 4);
    benchmark::DoNotOptimize(target.data());
    // Together with DoNotOptimize this makes the compiler treat the pixels as read, so the stores
    // cannot be dropped.
    benchmark::ClobberMemory();
  }
}
// --scale 2 and 4 (exact 4:3), 1440 x 1080 (exact 4:3), 1600 x 1200 (5 x 6).
BENCHMARK(BM_GraphicsFrame)
    ->Args({640, 480})
    ->Args({1280, 960})
    ->Args({1440, 1080})
    ->Args({1600, 1200});

void BM_TextFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  std::vector<uint8_t> rgb(kTextWidth * kTextHeight * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 13);
  std::vector<uint32_t> target(static_cast<size_t>(width) * height);
  frontends::PictureScaler scaler;
  scaler.Resize(kTextWidth, kTextHeight, width, height);
  for (auto _ : state) {
    // The last argument is a target row in bytes, 2560 for 640 four-byte pixels.
    scaler.ScaleRgb(rgb.data(), target.data(), width * 4);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
}
// At 640 x 480 the 720 columns shrink while the 400 rows grow; 1600 x 1200 enlarges both ways.
BENCHMARK(BM_TextFrame)->Args({640, 480})->Args({1600, 1200});

}  // namespace
