// The synthesiser's CPU time for one audio device buffer when the thread slept before it, as the
// window's audio thread does between callbacks, against the same work back to back. On a shared
// virtual machine a thread that wakes from sleep runs its first milliseconds markedly slower,
// which a headless run of the same song never sees.
#include <adplug/opl.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "pc/machine.h"
#include "pc/sound_renderer.h"

namespace {

// 1024 frames at 48 kHz are 1066 samples at the chip's rate.
constexpr int kBufferSamples = 1066;
constexpr int kMaxBuffers = 2;

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Every channel sounding, so no part of the chip idles.
void SoundAllChannels(Copl& chip) {
  constexpr uint8_t kOperatorOffsets[9] = {0, 1, 2, 8, 9, 10, 16, 17, 18};
  for (int channel = 0; channel < 9; ++channel) {
    for (const uint8_t op : {kOperatorOffsets[channel], uint8_t(kOperatorOffsets[channel] + 3)}) {
      chip.write(0x20 + op, 0x01);
      chip.write(0x40 + op, 0x10);
      chip.write(0x60 + op, 0xF4);
      chip.write(0x80 + op, 0x77);
    }
    chip.write(0xA0 + channel, static_cast<uint8_t>(0x40 + channel * 16));
    chip.write(0xB0 + channel, 0x31);
  }
}

// Arguments: milliseconds asleep before each burst, buffers rendered per burst.
void BM_NukedBurstAfterSleep(benchmark::State& state) {
  const auto asleep = std::chrono::milliseconds(state.range(0));
  const int samples = kBufferSamples * static_cast<int>(state.range(1));
  std::unique_ptr<Copl> chip = pc::MakeOplCore(pc::OplCore::kNuked, pc::kOplSampleRateHz);
  chip->init();
  SoundAllChannels(*chip);
  std::array<int16_t, 2 * kBufferSamples * kMaxBuffers> output{};
  for (auto _ : state) {
    if (asleep.count() > 0) std::this_thread::sleep_for(asleep);
    const double start = ThreadCpuSeconds();
    chip->update(output.data(), samples);
    state.SetIterationTime(ThreadCpuSeconds() - start);
    benchmark::DoNotOptimize(output.data());
  }
  state.SetItemsProcessed(state.iterations() * samples);
}
// Back to back; one buffer every 21 ms as the window's device asks; two every 43 ms.
BENCHMARK(BM_NukedBurstAfterSleep)
    ->Args({0, 1})
    ->Args({21, 1})
    ->Args({43, 2})
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
