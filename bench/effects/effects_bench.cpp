// One frame of each effect (clear, draw, present) at a representative angle, reported as a
// ratio to a plain clear and copy of 64000 bytes timed in the same run. The goal is under 10.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "effects/closing_zoom.h"
#include "effects/draw_ribbon.h"
#include "effects/spinning_plate.h"
#include "effects/wave_twist.h"
#include "gfx/angle_tables.h"
#include "gfx/frames.h"
#include "pc/video.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Buffers {
  std::vector<uint8_t> decode = std::vector<uint8_t>(gfx::kDecodeBufferBytes);
  std::vector<uint8_t> work = std::vector<uint8_t>(gfx::kFrameBytes);
  std::vector<uint8_t> saved = std::vector<uint8_t>(gfx::kFrameBytes);
  std::vector<uint8_t> plain_source = std::vector<uint8_t>(gfx::kFrameBytes);
  std::vector<uint8_t> plain_destination = std::vector<uint8_t>(gfx::kFrameBytes);

  // Pictures with no long runs, like the stored ones at their busiest.
  Buffers() {
    for (size_t i = 0; i < gfx::kPictureBytes; ++i) {
      decode[gfx::kPaletteBytes + i] = static_cast<uint8_t>(1 + (i * 7 + i / 320) % 250);
      saved[i] = static_cast<uint8_t>(1 + (i * 3 + i / 320) % 250);
    }
    gfx::DecodeBuffer = decode.data();
    gfx::WorkFrame = work.data();
    gfx::SavedFrame = saved.data();
    gfx::BuildAngleTables();
  }
};

Buffers& TheBuffers() {
  static Buffers buffers;
  return buffers;
}

void PlainClearAndCopy() {
  Buffers& b = TheBuffers();
  std::memset(b.plain_source.data(), 0, gfx::kFrameBytes);
  benchmark::ClobberMemory();
  std::memcpy(b.plain_destination.data(), b.plain_source.data(), gfx::kFrameBytes);
  benchmark::ClobberMemory();
}

// Seconds per plain clear and copy, the best of several batches.
double PlainSeconds() {
  constexpr int kBatches = 7;
  constexpr int kCallsPerBatch = 200;
  double best = 1e9;
  for (int batch = 0; batch < kBatches; ++batch) {
    const auto start = Clock::now();
    for (int call = 0; call < kCallsPerBatch; ++call) PlainClearAndCopy();
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    best = std::min(best, elapsed.count() / kCallsPerBatch);
  }
  return best;
}

// Times whole frames and reports them against the plain copy, timed before and after so that
// both see the same machine load.
template <typename Draw>
void RunFrames(benchmark::State& state, Draw draw) {
  TheBuffers();
  const double plain_before = PlainSeconds();
  const auto start = Clock::now();
  for (auto _ : state) {
    gfx::ClearFrame(0, 0);
    draw();
    gfx::PresentFrame(0, 0);
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double> elapsed = Clock::now() - start;
  const double plain = std::min(plain_before, PlainSeconds());
  const double per_frame = elapsed.count() / static_cast<double>(state.iterations());
  state.counters["x_memset_memcpy_64000"] = per_frame / plain;
}

void BM_PlainClearAndCopy(benchmark::State& state) {
  RunFrames(state, [] {});
}

// All three turns at once, foreshortened: the plate's busiest kind of frame.
void BM_SpinningPlateFrame(benchmark::State& state) {
  RunFrames(state, [] { effects::DrawPlate(37, {true, true, true}); });
}

// The folding phase, both pictures, the lines at their longest slants.
void BM_WaveTwistFrame(benchmark::State& state) {
  gfx::BuildWobbleTable(20, 1.3);
  RunFrames(state, [] { effects::DrawWaveBand(3, 45); });
}

void BM_RotatingRibbonFrame(benchmark::State& state) {
  gfx::BuildWobbleTable(30, 1.5);
  RunFrames(state, [] { effects::DrawRibbon(45, 90); });
}

// The first, largest step of the zoom, without its 50 ms wait.
void BM_ClosingZoomStep(benchmark::State& state) {
  RunFrames(state, [] { effects::DrawZoomStep(0); });
}

BENCHMARK(BM_PlainClearAndCopy);
BENCHMARK(BM_SpinningPlateFrame);
BENCHMARK(BM_WaveTwistFrame);
BENCHMARK(BM_RotatingRibbonFrame);
BENCHMARK(BM_ClosingZoomStep);

}  // namespace
