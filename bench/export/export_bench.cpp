// A video frame is made for every frame of the run and written through a pipe to ffmpeg:
// making it must stay a small part of the 28 ms a frame lasts at 35 fps. The OPL logs are
// encoded once at the end of the run, from every write of a whole show.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "capture/opl_log_dro.h"
#include "capture/opl_log_vgm.h"
#include "capture/video_export_frame.h"
#include "pc/services/video.h"

namespace {

void BM_MakeGraphicsVideoFrame(benchmark::State& state) {
  std::vector<uint8_t> pixels(pc::kVideoMemoryBytes);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> dac(256 * 3, 42);
  std::vector<uint8_t> frame(capture::kLargestVideoFrameBytes);
  for (auto _ : state) {
    capture::MakeGraphicsVideoFrame(pixels.data(), dac.data(), frame.data());
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_MakeGraphicsVideoFrame)->Unit(benchmark::kMillisecond);

// Three voices changing every eighth note at 54 Hz for the song's 85 seconds.
std::vector<capture::TimedOplWrite> ShowWrites() {
  std::vector<capture::TimedOplWrite> writes;
  for (uint64_t tick = 0; tick < 4608; tick += 12) {
    for (uint8_t channel = 0; channel < 3; ++channel) {
      const pc::Cycles at = tick * 22095;
      writes.push_back({at, static_cast<uint8_t>(0xB0 + channel), 0});
      writes.push_back({at, static_cast<uint8_t>(0xA0 + channel), 0x57});
      writes.push_back({at, static_cast<uint8_t>(0xB0 + channel), 0x31});
    }
  }
  return writes;
}

void BM_EncodeDro(benchmark::State& state) {
  const std::vector<capture::TimedOplWrite> writes = ShowWrites();
  std::vector<uint8_t> file;
  std::string error;
  for (auto _ : state) {
    capture::EncodeDro(writes, writes.back().when, file, error);
    benchmark::DoNotOptimize(file.data());
  }
}
BENCHMARK(BM_EncodeDro);

void BM_EncodeVgm(benchmark::State& state) {
  const std::vector<capture::TimedOplWrite> writes = ShowWrites();
  for (auto _ : state) benchmark::DoNotOptimize(capture::EncodeVgm(writes, writes.back().when));
}
BENCHMARK(BM_EncodeVgm);

}  // namespace
