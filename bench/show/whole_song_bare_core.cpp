// The bare OPL core playing every register write of a whole headless show on the samples it is
// heard at, to the show's end: what the show's sound costs the core itself. The show is run
// first to collect the writes, with the sound card present but nothing taking its sound, so
// that no core runs; only the bare core's part is timed. Prints one JSON line.
// Usage: whole_song_bare_core --data STREAM [vgashow options: --fps, --opl, --rate, --seed]
#include <adplug/opl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "frontends/headless/headless_front_end.h"
#include "pc/front_end.h"
#include "pc/hooks.h"
#include "pc/machine.h"
#include "pc/machine_time.h"
#include "pc/services/process.h"
#include "pc/sound_renderer.h"
#include "shell/program.h"

namespace {

struct SampledWrite {
  uint64_t sample;
  uint8_t reg;
  uint8_t value;
};

pc::OplCore core = pc::OplCore::kNuked;
uint32_t rate_hz = 0;
std::vector<SampledWrite> writes;

double PlayBare(uint64_t total_samples) {
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<Copl> chip = pc::MakeOplCore(core, rate_hz);
  chip->init();
  std::array<int16_t, 2 * 512> buffer;
  uint64_t done = 0;
  size_t next = 0;
  int64_t sum = 0;
  while (done < total_samples) {
    uint64_t until = std::min<uint64_t>(done + 512, total_samples);
    if (next < writes.size()) until = std::min(until, std::max(writes[next].sample, done));
    chip->update(buffer.data(), static_cast<int>(until - done));
    sum += buffer[0];
    done = until;
    while (next < writes.size() && writes[next].sample <= done) {
      chip->write(writes[next].reg, writes[next].value);
      ++next;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The samples are summed so that rendering them cannot be left out.
  return sum == INT64_MIN ? 0 : seconds;
}

void ReportAtEnd(pc::Cycles end, bool&) {
  const uint64_t total_samples = pc::OplSampleAt(end, rate_hz);
  const double seconds = PlayBare(total_samples);
  std::printf("{\"core_seconds\": %.6f, \"audio_seconds\": %.6f, \"writes\": %zu}\n", seconds,
              static_cast<double>(total_samples) / rate_hz, writes.size());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  app::CommandLine command_line;
  std::string error;
  if (!app::ParseCommandLine(arguments, command_line, error)) {
    std::fprintf(stderr, "whole_song_bare_core: %s\n", error.c_str());
    return pc::kExitUsage;
  }
  core = command_line.machine.opl_core;
  rate_hz = pc::OplCoreRateHz(core, command_line.machine.sound_rate_hz);
  pc::Machine machine(command_line.machine);
  pc::InstallMachine(&machine);
  machine.hooks().opl_write.Listen([](pc::Cycles when, uint8_t reg, uint8_t value) {
    writes.push_back({pc::OplSampleAt(when, rate_hz), reg, value});
  });
  machine.hooks().shutting_down.Listen(ReportAtEnd);
  pc::InstallFrontEnd(frontends::CreateHeadlessFrontEnd(command_line.run_options));
  pc::Process process(machine);
  return process.Run([&] { shell::RunProgram(command_line.machine.data_path); });
}
