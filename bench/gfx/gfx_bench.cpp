// The rasterizer's inner loops on the shapes the effects draw, and the picture decoder, each
// reported as a ratio to a plain clear and copy of a whole frame (the decoder to a memset of
// what it produces) run in turns with it.
#include <benchmark/benchmark.h>
#include <immintrin.h>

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

// The decoder's chain alone, what bounds it on a CPU that runs it without waiting on branches:
// each step from a token's start takes the stretch of literals there (the first escape in the
// next 64 bytes, by one look) and the run after it, with no branch on either and no byte
// stored. With two chains, the second starts at a byte that can only start a token (an escape
// with no escape among the three bytes before it: not a run's value, never an escape, nor its
// count) past the block's middle, and both step in one loop, their waits overlapping.
struct Chain {
  uint32_t i;
  uint32_t o;
};

__attribute__((target("avx2,bmi"))) inline uint32_t EscapesAt(const uint8_t* at,
                                                              __m256i long_escapes,
                                                              __m256i short_escapes) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(
      _mm256_cmpeq_epi8(bytes, long_escapes), _mm256_cmpeq_epi8(bytes, short_escapes))));
}

__attribute__((target("avx2,bmi"))) inline void StepChain(Chain& c, const uint8_t* in,
                                                          __m256i long_escapes,
                                                          __m256i short_escapes) {
  const uint64_t found =
      EscapesAt(in + c.i, long_escapes, short_escapes) |
      static_cast<uint64_t>(EscapesAt(in + c.i + 32, long_escapes, short_escapes)) << 32;
  const auto literals = static_cast<uint32_t>(_tzcnt_u64(found));
  const uint8_t* token = in + c.i + (literals & 63);
  const uint32_t has_run = literals < 64 ? 1 : 0;
  const uint32_t is_long = token[0] == in[0] ? 1 : 0;
  const uint32_t count = is_long ? token[2] * 256u + token[3] : token[2];
  c.i += literals + has_run * (3 + is_long);
  c.o += literals + has_run * count;
}

// A byte that can only start a token at or past `from`.
uint32_t SyncPoint(const uint8_t* in, uint32_t from, uint32_t end) {
  const auto escape = [in](uint32_t at) { return in[at] == in[0] || in[at] == in[1]; };
  for (uint32_t at = from; at < end; ++at) {
    if (escape(at) && !escape(at - 1) && !escape(at - 2) && !escape(at - 3)) return at;
  }
  return end;
}

template <int kChains>
__attribute__((target("avx2,bmi"))) uint32_t WalkChains(const uint8_t* in, uint32_t end) {
  const __m256i long_escapes = _mm256_set1_epi8(static_cast<char>(in[0]));
  const __m256i short_escapes = _mm256_set1_epi8(static_cast<char>(in[1]));
  Chain chains[kChains];
  uint32_t ends[kChains];
  chains[0] = {2, 0};
  for (int k = 1; k < kChains; ++k) {
    ends[k - 1] = SyncPoint(in, static_cast<uint32_t>(uint64_t{end} * k / kChains), end);
    chains[k] = {ends[k - 1], 0};
  }
  ends[kChains - 1] = end;
  const auto all_going = [&] {
    bool going = true;
    for (int k = 0; k < kChains; ++k) going = going && chains[k].i < ends[k];
    return going;
  };
  while (all_going()) {
    for (int k = 0; k < kChains; ++k) StepChain(chains[k], in, long_escapes, short_escapes);
  }
  uint32_t walked = 0;
  for (int k = 0; k < kChains; ++k) {
    while (chains[k].i < ends[k]) StepChain(chains[k], in, long_escapes, short_escapes);
    walked += chains[k].o;
  }
  return walked;
}

uint32_t WalkChains(const uint8_t* in, uint32_t end, int chains) {
  if (chains == 4) return WalkChains<4>(in, end);
  if (chains == 2) return WalkChains<2>(in, end);
  return WalkChains<1>(in, end);
}

void RegisterChainWalks(const std::vector<std::vector<uint8_t>>& blocks) {
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("bmi")) return;
  for (size_t index = 0; index < blocks.size(); ++index) {
    if (index == bench_support::StreamBlockIndex("song")) continue;
    for (const int chains : {1, 2, 4}) {
      benchmark::RegisterBenchmark(
          (std::string("BM_DecodeChainAlone/") + tools::kStreamBlocks[index].name +
           "/chains:" + std::to_string(chains))
              .c_str(),
          [bytes = blocks[index], chains](benchmark::State& state) {
            // Room for the looks past the block's end.
            std::vector<uint8_t> in(bytes);
            const auto end = static_cast<uint32_t>(in.size());
            in.resize(in.size() + 128, 0);
            // The bytes the chains' steps count: about 64768, a step that passes the next
            // chain's start counted by both.
            state.counters["walked_bytes"] = WalkChains(in.data(), end, chains);
            RunAgainst(state, ClearDecodeSizedBlock, "x_memset_64768",
                       [&] { benchmark::DoNotOptimize(WalkChains(in.data(), end, chains)); });
          })
          ->UseManualTime()
          ->Iterations(kDecodeTurns);
    }
  }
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
  RegisterChainWalks(blocks);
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
