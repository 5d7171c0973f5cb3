// The rasterizer's inner loops on the shapes the effects draw, and the picture decoder, each
// reported as a ratio to a plain clear and copy of a whole frame (the decoder to a memset of
// what it produces) run in turns with it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/support/in_turns.h"
#include "bench/support/silent_machine.h"
#include "bench/support/stream_blocks_read.h"
#include "gfx/angle_tables.h"
#include "gfx/frame_buffers.h"
#include "gfx/frames.h"
#include "gfx/picture_codec.h"
#include "gfx/rotation.h"
#include "gfx/texture_length.h"
#include "gfx/textured_line.h"
#include "gfx/textured_quad.h"
#include "gfx/textured_span.h"
#include "gfx/textured_trapezoid.h"
#include "gfx/thick_textured_line.h"
#include "gfx/trace_line.h"
#include "tests/gfx/packing_rules.h"

namespace gfx {
namespace {

struct Buffers {
  std::vector<uint8_t> decode = std::vector<uint8_t>(kDecodeBufferBytes);
  std::vector<uint8_t> packed = std::vector<uint8_t>(kPackedBufferBytes);
  std::vector<uint8_t> work = std::vector<uint8_t>(kFrameBytes);
  std::vector<uint8_t> saved = std::vector<uint8_t>(kFrameBytes);
  std::vector<uint8_t> screen = std::vector<uint8_t>(kFrameBytes);

  pc::Machine machine{bench_support::SilentMachineOptions()};

  Buffers() {
    pc::InstallMachine(&machine);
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

// Calls timed together, so that the clock's own cost is small beside the shortest of them.
constexpr int kCallsPerTurn = 16;
// Turns in each repetition: tens of milliseconds of the primitives, and of the decodes.
constexpr int kTurns = 400;
constexpr int kDecodeTurns = 60;

// `work` and `baseline` in turns, kCallsPerTurn calls of each; `counter` is the ratio of their
// times.
template <typename Work, typename Baseline>
void RunAgainst(benchmark::State& state, Baseline baseline, const char* counter, Work work) {
  // The primitives draw through the frame and picture the buffers install, and the turns may
  // come in any order.
  TheBuffers();
  bench_support::RunInTurns(
      state, counter, kCallsPerTurn,
      [&] {
        for (int call = 0; call < kCallsPerTurn; ++call) {
          work();
          benchmark::ClobberMemory();
        }
      },
      [&] {
        for (int call = 0; call < kCallsPerTurn; ++call) baseline();
      });
}

template <typename Work>
void RunAgainstFrame(benchmark::State& state, Work work) {
  RunAgainst(state, ClearAndCopyFrame, "x_frame_clear_copy", work);
}

void BM_FrameClearAndCopy(benchmark::State& state) {
  RunAgainstFrame(state, ClearAndCopyFrame);
}

void BM_ClearThenPresentFrame(benchmark::State& state) {
  // PresentFrame also tells the machine a frame is complete; nothing listens here.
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
  const auto blocks = bench_support::ReadStreamBlocks(VGASHOW_STREAM_PATH);
  for (size_t index = 0; index < blocks.size(); ++index) {
    if (index == bench_support::StreamBlockIndex("song")) continue;
    benchmark::RegisterBenchmark(
        (std::string("BM_DecodeStreamPicture/") + tools::kStreamBlocks[index].name).c_str(),
        [bytes = blocks[index]](benchmark::State& state) { DecodeBlock(state, bytes); })
        ->UseManualTime()
        ->Iterations(kDecodeTurns);
  }
}

const bool kStreamPicturesRegistered = (RegisterStreamPictures(), true);

BENCHMARK(BM_FrameClearAndCopy)->UseManualTime()->Iterations(kTurns);
BENCHMARK(BM_ClearThenPresentFrame)->UseManualTime()->Iterations(kTurns);
BENCHMARK(BM_ThickTexturedLine110)->UseManualTime()->Iterations(kTurns);
BENCHMARK(BM_TexturedLine69)->UseManualTime()->Iterations(kTurns);
BENCHMARK(BM_TexturedSpan125)->UseManualTime()->Iterations(kTurns);
BENCHMARK(BM_TraceLine90)->UseManualTime()->Iterations(kTurns);
BENCHMARK(BM_TexturedQuad69)->UseManualTime()->Iterations(kTurns);
BENCHMARK(BM_TexturedQuad69Turned)->UseManualTime()->Iterations(kTurns);
BENCHMARK(BM_TexturedTrapezoidZoomFirst)->UseManualTime()->Iterations(kTurns);
BENCHMARK(BM_RotateAndProject)->UseManualTime()->Iterations(kTurns);
BENCHMARK(BM_ClearDecodeSized)->UseManualTime()->Iterations(kTurns);
BENCHMARK(BM_DecodeRepresentativePicture)->UseManualTime()->Iterations(kDecodeTurns);

}  // namespace
}  // namespace gfx
