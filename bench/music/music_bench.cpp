// One minute of the song per core, emulator plus everything of ours (sequencer, interrupt
// scheduling, port bus, Nuked's resampling), next to the same core bare at the rate ours runs it
// at (Nuked at the chip's, the others at the output rate): rendering a minute with no register
// writes, and playing the song's own writes on their samples. The resampler and the sequencer
// with the bus are also measured alone. The counter realtime_x is minutes rendered per minute.
#include <adplug/opl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "music/music_startup.h"
#include "music/sequencer.h"
#include "music/song_loader.h"
#include "pc/hooks.h"
#include "pc/machine.h"
#include "pc/machine_time.h"
#include "pc/resampler.h"
#include "pc/services/files.h"
#include "pc/sound_renderer.h"
#include "runtime/data_stream.h"
#include "runtime/stream_blocks.h"

namespace shell {
pc::File DataStream;
}  // namespace shell

namespace {

using runtime::kSongBlockBytes;
constexpr uint32_t kOutputRateHz = pc::MachineOptions{}.sound_rate_hz;
constexpr pc::Cycles kMinuteCycles = 60ull * pc::kTimerInputHz;
// The headless front end moves the clock once a frame.
constexpr pc::Cycles kFrameCycles = pc::kTimerInputHz / 70;

pc::OplCore CoreOf(const benchmark::State& state) {
  return static_cast<pc::OplCore>(state.range(0));
}

uint32_t CoreRateHz(pc::OplCore core) {
  return pc::OplCoreRateHz(core, kOutputRateHz);
}

std::filesystem::path SongFile() {
  static const std::filesystem::path path = [] {
    const auto song = std::filesystem::temp_directory_path() / "vgashow_music_bench_song.bin";
    std::ifstream in(VGASHOW_STREAM_PATH, std::ios::binary);
    std::vector<char> block(kSongBlockBytes);
    in.read(block.data(), block.size());
    if (in.gcount() != kSongBlockBytes) return std::filesystem::path{};
    std::ofstream(song, std::ios::binary).write(block.data(), block.size());
    return song;
  }();
  return path;
}

// With `listened` false nothing takes the sound, so the emulator and resampler do not run.
void RunSongMinute(benchmark::State& state, bool listened) {
  if (SongFile().empty()) {
    state.SkipWithError("the media stream has not been built");
    return;
  }
  pc::MachineOptions options;
  options.opl_core = CoreOf(state);
  uint64_t frames = 0;
  using SoundListener = pc::ScopedListener<decltype(pc::MachineHooks::sound_rendered)>;
  for (auto _ : state) {
    pc::Machine machine(options);
    pc::InstallMachine(&machine);
    std::optional<SoundListener> listener;
    if (listened) {
      listener.emplace(machine.hooks().sound_rendered,
                       [&frames](const int16_t*, uint32_t rendered, uint32_t) {
                         benchmark::DoNotOptimize(frames += rendered);
                       });
    }
    music::MusicStartup();
    pc::OpenFile(runtime::DataStream, SongFile().string());
    music::LoadSong();
    music::PlaySong();
    const pc::Cycles start = pc::MachineNow();
    for (pc::Cycles t = start; t < start + kMinuteCycles; t += kFrameCycles) {
      pc::RunMachineUntil(t);
    }
    music::StopSong();
    pc::CloseFile(runtime::DataStream);
  }
  state.counters["realtime_x"] =
      benchmark::Counter(60.0 * state.iterations(), benchmark::Counter::kIsRate);
}

void SongMinute(benchmark::State& state) {
  RunSongMinute(state, true);
}
void SequencerAndBusMinute(benchmark::State& state) {
  RunSongMinute(state, false);
}

std::unique_ptr<Copl> BareChip(pc::OplCore core) {
  std::unique_ptr<Copl> chip = pc::MakeOplCore(core, CoreRateHz(core));
  chip->init();
  return chip;
}

// A minute of the core with no register written: every voice off, its floor.
void SilentEmulatorMinute(benchmark::State& state) {
  std::unique_ptr<Copl> chip = BareChip(CoreOf(state));
  const uint64_t minute_samples = 60ull * CoreRateHz(CoreOf(state));
  std::array<int16_t, 2 * 512> buffer;
  for (auto _ : state) {
    for (uint64_t done = 0; done < minute_samples; done += 512) {
      chip->update(buffer.data(), 512);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.counters["realtime_x"] =
      benchmark::Counter(60.0 * state.iterations(), benchmark::Counter::kIsRate);
}

// Nuked's resampler alone, 49716 Hz to 48000 Hz, in the renderer's chunks.
void ResampleMinute(benchmark::State& state) {
  pc::Resampler resampler(pc::kOplSampleRateHz, kOutputRateHz);
  std::array<int16_t, 2 * 512> input{};
  std::vector<int16_t> output(2 * resampler.MaxOutputFrames());
  for (uint32_t i = 0; i < input.size(); ++i) input[i] = static_cast<int16_t>(i * 97);
  for (auto _ : state) {
    for (uint64_t done = 0; done < 60ull * pc::kOplSampleRateHz; done += 512) {
      resampler.Process(input.data(), 512, output.data());
      benchmark::DoNotOptimize(output.data());
    }
  }
  state.counters["realtime_x"] =
      benchmark::Counter(60.0 * state.iterations(), benchmark::Counter::kIsRate);
}

struct TimedWrite {
  pc::Cycles when;
  uint8_t reg;
  uint8_t value;
};

// The register writes of the song's first minute, each at the cycle it is heard, from a run
// that renders nothing.
const std::vector<TimedWrite>& SongWrites() {
  static const std::vector<TimedWrite> writes = [] {
    std::vector<TimedWrite> recorded;
    pc::Machine machine(pc::MachineOptions{});
    pc::InstallMachine(&machine);
    pc::ScopedListener listener(machine.hooks().opl_write,
                                [&recorded](pc::Cycles when, uint8_t reg, uint8_t value) {
                                  recorded.push_back({when, reg, value});
                                });
    music::MusicStartup();
    pc::OpenFile(runtime::DataStream, SongFile().string());
    music::LoadSong();
    music::PlaySong();
    pc::RunMachineUntil(pc::MachineNow() + kMinuteCycles);
    music::StopSong();
    pc::CloseFile(runtime::DataStream);
    return recorded;
  }();
  return writes;
}

struct SampledWrite {
  uint64_t sample;
  uint8_t reg;
  uint8_t value;
};

// The bare emulator playing the same writes on the same samples: what the song costs the core
// itself, with nothing of ours around it.
void BareEmulatorSongMinute(benchmark::State& state) {
  if (SongFile().empty()) {
    state.SkipWithError("the media stream has not been built");
    return;
  }
  const uint32_t rate_hz = CoreRateHz(CoreOf(state));
  std::vector<SampledWrite> writes;
  for (const TimedWrite& w : SongWrites()) {
    writes.push_back({pc::OplSampleAt(w.when, rate_hz), w.reg, w.value});
  }
  const uint64_t minute_samples = 60ull * rate_hz;
  std::array<int16_t, 2 * 512> buffer;
  for (auto _ : state) {
    std::unique_ptr<Copl> chip = BareChip(CoreOf(state));
    uint64_t done = 0;
    size_t next = 0;
    while (done < minute_samples) {
      uint64_t until = std::min<uint64_t>(done + 512, minute_samples);
      if (next < writes.size()) until = std::min(until, std::max(writes[next].sample, done));
      chip->update(buffer.data(), static_cast<int>(until - done));
      done = until;
      while (next < writes.size() && writes[next].sample <= done) {
        chip->write(writes[next].reg, writes[next].value);
        ++next;
      }
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.counters["realtime_x"] =
      benchmark::Counter(60.0 * state.iterations(), benchmark::Counter::kIsRate);
}

void Cores(benchmark::internal::Benchmark* bench) {
  bench->ArgName("core")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

// core: 0 Nuked, 1 DOSBox, 2 MAME.
BENCHMARK(SilentEmulatorMinute)->Apply(Cores);
BENCHMARK(BareEmulatorSongMinute)->Apply(Cores);
BENCHMARK(SongMinute)->Apply(Cores);
// Our part without the sound: the sequencer, the interrupts and the port bus.
BENCHMARK(ResampleMinute)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SequencerAndBusMinute)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
