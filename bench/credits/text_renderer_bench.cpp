// The window front end draws the text screen on every refresh: one frame must stay far below
// the 14 ms a 70 Hz display allows.
#include <benchmark/benchmark.h>

#include <vector>

#include "pc/services/text_screen.h"
#include "pc/text_renderer.h"

namespace {

void BM_RenderFullTextScreen(benchmark::State& state) {
  pc::TextScreenState screen;
  for (int row = 0; row < pc::kTextRows; ++row) {
    for (int column = 0; column < pc::kTextColumns; ++column) {
      screen.cells[row][column] = {static_cast<uint8_t>(row * 80 + column),
                                   static_cast<uint8_t>(row * 13 + column)};
    }
  }
  std::vector<uint8_t> rgb(pc::kTextPixelWidth * pc::kTextPixelHeight * 3);
  uint32_t refresh = 0;
  for (auto _ : state) {
    pc::RenderTextScreen(screen, refresh++, rgb.data());
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_RenderFullTextScreen);

}  // namespace
