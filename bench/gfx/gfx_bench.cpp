// The rasterizer's inner loops on the shapes the effects draw, and the picture decoder, each
// reported as a ratio to a plain clear and copy of a whole frame measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gfx/angle_tables.h"
#include "gfx/frames.h"
#include "gfx/picture_codec.h"
#include "gfx/rotation.h"
#include "gfx/textured_fills.h"
#include "gfx/textured_lines.h"
#include "tests/gfx/packing_rules.h"
#include "tools/stream_layout/stream_blocks.h"

namespace gfx {
namespace {

using Clock = std::chrono::steady_clock;

struct Buffers {
  std::vector<uint8_t> decode = std::vector<uint8_t>(kDecodeBufferBytes);
  std::vector<uint8_t> packed = std::vector<uint8_t>(kPackedBufferBytes);
  std::vector<uint8_t> work = std::vector<uint8_t>(kFrameBytes);
  std::vector<uint8_t> saved = std::vector<uint8_t>(kFrameBytes);
  std::vector<uint8_t> screen = std::vector<uint8_t>(kFrameBytes);

  Buffers() {
    DecodeBuffer = decode.data();
    PackedBuffer = packed.data();
    WorkFrame = work.data();
    SavedFrame = saved.data();
    const std::vector<uint8_t> picture = RepresentativePicture();
    std::copy(picture.begin(), picture.end(), decode.begin());
    BuildAngleTables();
  }
};

Buffers& TheBuffers() {
  static Buffers buffers;
  return buffers;
}

// Seconds per call of `work`, the best of several timed batches.
template <typename Work>
double SecondsPerCall(Work work) {
  constexpr int kBatches = 7;
  constexpr int kCallsPerBatch = 200;
  double best = 1e9;
  for (int batch = 0; batch < kBatches; ++batch) {
    const auto start = Clock::now();
    for (int call = 0; call < kCallsPerBatch; ++call) work();
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    best = std::min(best, elapsed.count() / kCallsPerBatch);
  }
  return best;
}

void ClearAndCopyFrame() {
  Buffers& b = TheBuffers();
  std::memset(b.work.data(), 0, kFrameBytes);
  benchmark::ClobberMemory();
  std::memcpy(b.screen.data(), b.work.data(), kFrameBytes);
  benchmark::ClobberMemory();
}

void ClearDecodeSizedBlock() {
  std::memset(TheBuffers().decode.data(), 0, kDecodedBytes);
  benchmark::ClobberMemory();
}

// Runs `work` for the benchmark and reports its time per call as a ratio to `baseline`, timed
// right before and right after it so that both see the same machine load.
template <typename Work, typename Baseline>
void RunAgainst(benchmark::State& state, Baseline baseline, const char* counter, Work work) {
  const double baseline_before = SecondsPerCall(baseline);
  const auto start = Clock::now();
  for (auto _ : state) {
    work();
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double> elapsed = Clock::now() - start;
  const double baseline_seconds = std::min(baseline_before, SecondsPerCall(baseline));
  const double per_call = elapsed.count() / static_cast<double>(state.iterations());
  state.counters[counter] = per_call / baseline_seconds;
}

template <typename Work>
void RunAgainstFrame(benchmark::State& state, Work work) {
  RunAgainst(state, ClearAndCopyFrame, "x_frame_clear_copy", work);
}

void BM_FrameClearAndCopy(benchmark::State& state) {
  RunAgainstFrame(state, ClearAndCopyFrame);
}

void BM_ClearThenPresentFrame(benchmark::State& state) {
  // PresentFrame also hands the frame to the front end; the inert one does nothing with it.
  RunAgainstFrame(state, [] {
    ClearFrame(0, 0);
    PresentFrame(0, 0);
  });
}

// The wave's and the ribbon's thick lines are about 110 steps long.
void BM_ThickTexturedLine110(benchmark::State& state) {
  Buffers& b = TheBuffers();
  RunAgainstFrame(state, [&b] {
    DrawThickTexturedLine(60 * 320, 40, 60, 150, 90, b.work.data(), Picture(), 158);
  });
}

// One line of the plate's quad: 69 steps.
void BM_TexturedLine69(benchmark::State& state) {
  Buffers& b = TheBuffers();
  TextureLength = 158;
  RunAgainstFrame(state,
                  [&b] { DrawTexturedLine(30 * 320, 125, 70, 194, 82, b.work.data(), Picture()); });
}

// One row of the zoom's first rectangle: 125 steps.
void BM_TexturedSpan125(benchmark::State& state) {
  Buffers& b = TheBuffers();
  TextureLength = 62;
  RunAgainstFrame(state,
                  [&b] { DrawTexturedSpan(40 * 320, 95, 220, 100, b.work.data(), Picture()); });
  TextureLength = 158;
}

// The longest edge of the plate: 90 points.
void BM_TraceLine90(benchmark::State& state) {
  static EdgePoint points[250];
  RunAgainstFrame(state, [] {
    uint16_t count = 0;
    TraceLine(120, 50, 150, 140, points, 250, count);
    benchmark::DoNotOptimize(count);
  });
}

// The plate seen face on: a square of 69 x 69 pixels.
void BM_TexturedQuad69(benchmark::State& state) {
  RunAgainstFrame(state, [] { FillTexturedQuad(125, 65, 194, 65, 194, 134, 125, 134, 197, 158); });
}

// The plate turned and in perspective: the same square with slanted edges.
void BM_TexturedQuad69Turned(benchmark::State& state) {
  RunAgainstFrame(state, [] { FillTexturedQuad(140, 55, 205, 80, 180, 145, 115, 120, 197, 158); });
}

// The zoom's first rectangle.
void BM_TexturedTrapezoidZoomFirst(benchmark::State& state) {
  RunAgainstFrame(state, [] { FillTexturedTrapezoid(95, 40, 220, 160, 120, 62); });
}

// The plate's per-corner transform.
void BM_RotateAndProject(benchmark::State& state) {
  RotationAngle = 37;
  RunAgainstFrame(state, [] {
    int16_t x = 79, y = -79;
    Rotate(x, y);
    benchmark::DoNotOptimize(Project(x, static_cast<int16_t>(y + 40)));
  });
}

void BM_ClearDecodeSized(benchmark::State& state) {
  RunAgainst(state, ClearDecodeSizedBlock, "x_memset_64768", ClearDecodeSizedBlock);
}

void DecodeBlock(benchmark::State& state, const std::vector<uint8_t>& block) {
  Buffers& b = TheBuffers();
  std::fill(b.packed.begin(), b.packed.end(), 0);
  std::copy_n(block.begin(), std::min(block.size(), b.packed.size()), b.packed.begin());
  state.counters["packed_bytes"] = static_cast<double>(block.size());
  RunAgainst(state, ClearDecodeSizedBlock, "x_memset_64768", DecodePicture);
  const std::vector<uint8_t> picture = RepresentativePicture();
  std::copy(picture.begin(), picture.end(), b.decode.begin());
}

void BM_DecodeRepresentativePicture(benchmark::State& state) {
  static const std::vector<uint8_t> block = PackByTheRules(RepresentativePicture());
  DecodeBlock(state, block);
}

// The picture blocks of the built stream, one benchmark each, when the stream exists.
void RegisterStreamPictures() {
  std::FILE* file = std::fopen(VGASHOW_STREAM_PATH, "rb");
  if (file == nullptr) return;
  std::vector<uint8_t> stream(tools::kStreamBytes);
  const size_t read = std::fread(stream.data(), 1, stream.size(), file);
  std::fclose(file);
  if (read != stream.size()) return;
  size_t offset = 0;
  for (const tools::StreamBlock& block : tools::kStreamBlocks) {
    if (offset != 0) {
      std::vector<uint8_t> bytes(stream.begin() + offset, stream.begin() + offset + block.bytes);
      benchmark::RegisterBenchmark((std::string("BM_DecodeStreamPicture/") + block.name).c_str(),
                                   [bytes](benchmark::State& state) { DecodeBlock(state, bytes); });
    }
    offset += block.bytes;
  }
}

const bool kStreamPicturesRegistered = (RegisterStreamPictures(), true);

BENCHMARK(BM_FrameClearAndCopy);
BENCHMARK(BM_ClearThenPresentFrame);
BENCHMARK(BM_ThickTexturedLine110);
BENCHMARK(BM_TexturedLine69);
BENCHMARK(BM_TexturedSpan125);
BENCHMARK(BM_TraceLine90);
BENCHMARK(BM_TexturedQuad69);
BENCHMARK(BM_TexturedQuad69Turned);
BENCHMARK(BM_TexturedTrapezoidZoomFirst);
BENCHMARK(BM_RotateAndProject);
BENCHMARK(BM_ClearDecodeSized);
BENCHMARK(BM_DecodeRepresentativePicture);

}  // namespace
}  // namespace gfx
