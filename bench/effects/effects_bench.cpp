// Each effect over its whole schedule: every frame the show draws of it, each cleared, drawn
// and presented, with the stream's own pictures, a few frames at a time in turns with as many
// bare frames (a plain memset + memcpy of 64000 bytes, the least a cleared and presented frame
// costs). Each reports its mean frame and the ratio to the bare frame; the goal is under 8.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "bench/support/in_turns.h"
#include "bench/support/silent_machine.h"
#include "bench/support/stream_blocks_read.h"
#include "effects/closing_zoom.h"
#include "effects/draw_ribbon.h"
#include "effects/plate_corners.h"
#include "effects/ribbon_lines.h"
#include "effects/spinning_plate.h"
#include "effects/wave_lines.h"
#include "effects/wave_twist.h"
#include "effects/zoom_box.h"
#include "gfx/angle_tables.h"
#include "gfx/frame_buffers.h"
#include "gfx/frames.h"
#include "gfx/picture_codec.h"

namespace {

// The show's generator (seed x 134775813 + 1, the high half mod n), seeded as --seed 1 seeds
// it: the plate's turns are drawn with it after every full turn.
class ShowRandom {
 public:
  uint16_t Below(uint16_t n) {
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<uint16_t>((seed_ >> 16) % n);
  }

 private:
  uint32_t seed_ = 1;
};

struct PlateFrame {
  int16_t spin_angle;
  effects::PlateTurns turns;
};

std::vector<PlateFrame> PlateSchedule() {
  constexpr int kFullTurns = 24;
  ShowRandom random;
  std::vector<PlateFrame> frames;
  int16_t spin_angle = 0;
  effects::PlateTurns turns;
  int completed_turns = 0;
  do {
    frames.push_back({spin_angle, turns});
    if (effects::AdvanceSpinAngle(spin_angle)) {
      turns = {random.Below(3) != 2, random.Below(3) != 2, random.Below(3) != 2};
      ++completed_turns;
    }
  } while (completed_turns < kFullTurns);
  return frames;
}

struct WaveFrame {
  int16_t phase;
  int16_t angle;
};

std::vector<WaveFrame> WaveSchedule() {
  std::vector<WaveFrame> frames;
  int16_t angle = 0;
  effects::WaveSchedule schedule;
  do {
    frames.push_back({schedule.phase, angle});
  } while (effects::AdvanceWave(angle, schedule));
  return frames;
}

std::vector<effects::RibbonMotion> RibbonSchedule() {
  std::vector<effects::RibbonMotion> frames;
  effects::RibbonMotion motion;
  do {
    frames.push_back(motion);
  } while (effects::AdvanceRibbon(motion));
  return frames;
}

// A decoded picture of the stream: Palette, Picture and the spare bytes.
using Decoded = std::vector<uint8_t>;

struct Show {
  Decoded title = Decoded(gfx::kDecodeBufferBytes);
  Decoded wave1 = Decoded(gfx::kDecodeBufferBytes);
  Decoded wave2 = Decoded(gfx::kDecodeBufferBytes);
  Decoded ribbon = Decoded(gfx::kDecodeBufferBytes);
  std::vector<uint8_t> packed = std::vector<uint8_t>(gfx::kPackedBufferBytes);
  std::vector<uint8_t> work = std::vector<uint8_t>(gfx::kFrameBytes);
  std::vector<uint8_t> saved = std::vector<uint8_t>(gfx::kFrameBytes);
  std::vector<uint8_t> bare_source = std::vector<uint8_t>(gfx::kFrameBytes);
  std::vector<uint8_t> bare_destination = std::vector<uint8_t>(gfx::kFrameBytes);
  bool has_pictures = false;
  pc::Machine machine{bench_support::SilentMachineOptions()};

  Show() {
    pc::InstallMachine(&machine);
    gfx::WorkFrame = work.data();
    gfx::SavedFrame = saved.data();
    gfx::PackedBuffer = packed.data();
    gfx::BuildAngleTables();
    const auto blocks = bench_support::ReadStreamBlocks(VGASHOW_STREAM_PATH);
    if (blocks.empty()) return;
    has_pictures = true;
    Decode(blocks[bench_support::StreamBlockIndex("title")], title);
    Decode(blocks[bench_support::StreamBlockIndex("wave1")], wave1);
    Decode(blocks[bench_support::StreamBlockIndex("wave2")], wave2);
    Decode(blocks[bench_support::StreamBlockIndex("ribbon")], ribbon);
  }

  void Decode(const std::vector<uint8_t>& block, Decoded& into) {
    std::fill(packed.begin(), packed.end(), 0);
    std::copy_n(block.begin(), std::min(block.size(), packed.size()), packed.begin());
    gfx::DecodeBuffer = into.data();
    gfx::DecodePicture();
  }

  void BareFrame() {
    std::memset(bare_source.data(), 0, gfx::kFrameBytes);
    benchmark::ClobberMemory();
    std::memcpy(bare_destination.data(), bare_source.data(), gfx::kFrameBytes);
    benchmark::ClobberMemory();
  }
};

Show& TheShow() {
  static Show show;
  return show;
}

// Frames timed together: a few frames of the effect, then as many bare frames, so that both
// see the machine as it is at that moment.
constexpr size_t kFramesPerTurn = 8;

// Every frame of `frames` drawn by `draw` with a clear and a present, in turns with as many
// bare frames.
template <typename Frame, typename Draw>
void RunSchedule(benchmark::State& state, const std::vector<Frame>& frames, Draw draw) {
  Show& show = TheShow();
  if (!show.has_pictures) {
    state.SkipWithError("the data stream is not built");
    return;
  }
  state.counters["frames"] = static_cast<double>(frames.size());
  bench_support::Turns turns;
  for (auto _ : state) {
    const double before = turns.WorkSeconds();
    for (size_t first = 0; first < frames.size(); first += kFramesPerTurn) {
      const size_t end = std::min(first + kFramesPerTurn, frames.size());
      turns.Work([&] {
        for (size_t k = first; k < end; ++k) {
          gfx::ClearFrame(0, 0);
          draw(frames[k]);
          gfx::PresentFrame(0, 0);
        }
      });
      turns.Reference([&] {
        for (size_t k = first; k < end; ++k) show.BareFrame();
      });
    }
    state.SetIterationTime((turns.WorkSeconds() - before) / static_cast<double>(frames.size()));
  }
  state.counters["x_memset_memcpy_64000"] = turns.Ratio();
}

void BM_SpinningPlateSchedule(benchmark::State& state) {
  static const std::vector<PlateFrame> frames = PlateSchedule();
  gfx::DecodeBuffer = TheShow().title.data();
  RunSchedule(state, frames,
              [](const PlateFrame& f) { effects::DrawPlate(f.spin_angle, f.turns); });
}

void BM_WaveTwistSchedule(benchmark::State& state) {
  static const std::vector<WaveFrame> frames = WaveSchedule();
  Show& show = TheShow();
  std::memcpy(show.saved.data(), show.wave1.data() + gfx::kPaletteBytes, gfx::kPictureBytes);
  gfx::DecodeBuffer = show.wave2.data();
  gfx::BuildWobbleTable(20, 1.3);
  RunSchedule(state, frames, [](const WaveFrame& f) { effects::DrawWaveBand(f.phase, f.angle); });
}

void BM_RotatingRibbonSchedule(benchmark::State& state) {
  static const std::vector<effects::RibbonMotion> frames = RibbonSchedule();
  gfx::DecodeBuffer = TheShow().ribbon.data();
  gfx::BuildWobbleTable(30, 1.5);
  RunSchedule(state, frames, [](const effects::RibbonMotion& f) {
    effects::DrawRibbon(f.tumble_angle, f.swing_angle);
  });
}

// The zoom's texture is the middle of the effect's last frame; the title picture stands in
// for it (the fill's work does not depend on the colours). Without the 50 ms waits.
void BM_ClosingZoomSteps(benchmark::State& state) {
  static const std::vector<int16_t> steps = [] {
    std::vector<int16_t> all;
    for (int16_t step = 0; step < effects::kZoomSteps; ++step) all.push_back(step);
    return all;
  }();
  gfx::DecodeBuffer = TheShow().title.data();
  RunSchedule(state, steps, [](int16_t step) { effects::DrawZoomStep(step); });
}

// Its first step, the whole ZoomBox: the largest.
void BM_ClosingZoomFirstStep(benchmark::State& state) {
  static const std::vector<int16_t> steps(effects::kZoomSteps, 0);
  gfx::DecodeBuffer = TheShow().title.data();
  RunSchedule(state, steps, [](int16_t step) { effects::DrawZoomStep(step); });
}

// A whole schedule is a few milliseconds: a few of them in each repetition.
constexpr int kSchedulesPerRepetition = 4;

BENCHMARK(BM_SpinningPlateSchedule)->UseManualTime()->Iterations(kSchedulesPerRepetition);
BENCHMARK(BM_WaveTwistSchedule)->UseManualTime()->Iterations(kSchedulesPerRepetition);
BENCHMARK(BM_RotatingRibbonSchedule)->UseManualTime()->Iterations(kSchedulesPerRepetition);
BENCHMARK(BM_ClosingZoomSteps)->UseManualTime()->Iterations(20 * kSchedulesPerRepetition);
BENCHMARK(BM_ClosingZoomFirstStep)->UseManualTime()->Iterations(20 * kSchedulesPerRepetition);

}  // namespace
