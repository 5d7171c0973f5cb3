// The program in a web page: the page's query, the machine, the web front end, then the
// system's run. A headless run prints what tests hold against the native program: each
// frame's digest, and at the end the digest of the whole run's sound.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "app/command_line.h"
#include "app/host_environment.h"
#include "app/page_query.h"
#include "capture/frame_digests.h"
#include "capture/sha256.h"
#include "frontends/web/web_front_end.h"
#include "frontends/web/web_page.h"
#include "pc/front_end.h"
#include "pc/hooks.h"
#include "pc/machine.h"
#include "pc/services/process.h"
#include "runtime/stream_blocks.h"
#include "shell/program.h"

namespace {

// page.js writes the fetched stream here before the program starts (an empty file when the
// fetch failed, so that the show runs as natively with an empty --data file).
constexpr char kStreamPath[] = "/vgashow.dat";
constexpr char kStreamName[] = "stream.bin";

void ReportStreamProblem() {
  const std::string problem = frontends::page::StreamProblem();
  if (!problem.empty()) {
    frontends::page::Notice("The media (" + std::string(kStreamName) + ") did not load (" +
                            problem + "): the show runs without its pictures and song.");
    return;
  }
  struct stat file {};
  const auto bytes = stat(kStreamPath, &file) == 0 ? static_cast<uint64_t>(file.st_size) : 0;
  if (bytes < runtime::kStreamBytes) {
    frontends::page::Notice("The media (" + std::string(kStreamName) + ") came cut short: " +
                            std::to_string(bytes) + " of " + std::to_string(runtime::kStreamBytes) +
                            " bytes; the show runs with what arrived. Reload to try again.");
  }
}

pc::MachineOptions MachineFor(const app::CommandLine& options) {
  pc::MachineOptions machine = options.machine;
  machine.data_path = kStreamPath;
  machine.environment = app::HostEnvironment();
  if (!options.headless) {
    machine.time_of_day_at_start_cs = pc::HostTimeOfDayCentiseconds();
    machine.sound_pulled_by_device = machine.sound;
  }
  return machine;
}

frontends::PageOptions FrontEndOptions(const app::CommandLine& options) {
  return {.headless = options.headless,
          .run = options.headless_options,
          .sound = options.machine.sound,
          .rate_hz = options.machine.sound_rate_hz};
}

void PrintFrameDigests() {
  pc::Hooks().frame_completed.Listen(
      [frames = uint32_t{0}](pc::Cycles, const pc::ScreenView& screen) mutable {
        frontends::page::Log("frame " + capture::FrameDigestLine(++frames, screen));
      });
}

capture::Sha256 sound_digest;
uint64_t sound_frames = 0;

void PrintSoundDigest() {
  pc::Hooks().sound_rendered.Listen([](const int16_t* interleaved_stereo, uint32_t frames) {
    // WebAssembly is little-endian, as the WAV file's samples are.
    sound_digest.Add(reinterpret_cast<const uint8_t*>(interleaved_stereo), 4 * size_t{frames});
    sound_frames += frames;
  });
  pc::Hooks().shutting_down.Listen([](pc::Cycles, bool&) {
    frontends::page::Log("audio " + std::to_string(sound_frames) + " " +
                         capture::HexDigest(sound_digest.Finish()));
  });
}

}  // namespace

int main() {
  app::CommandLine options;
  std::string error;
  if (!app::ParsePageQuery(frontends::page::Query(), options, error)) {
    frontends::page::Notice(error + ".");
    return pc::kExitUsage;
  }
  frontends::page::SetOptionsJson(app::PageOptionsJson(options));
  ReportStreamProblem();
  // Lives as long as the page runs the show.
  static pc::Machine machine(MachineFor(options));
  pc::InstallMachine(&machine);
  // The page is built without exceptions: an early end leaves from where it is decided.
  static pc::Process process(machine, [](uint8_t code) { std::exit(code); });
  if (options.headless) {
    PrintFrameDigests();
    if (options.machine.sound) PrintSoundDigest();
  }
  auto front_end = frontends::CreateWebFrontEnd(FrontEndOptions(options));
  pc::InstallFrontEnd(std::move(front_end));
  // Asyncify resumes main long after the page first returned from it: the code goes out as
  // the runtime's own exit.
  std::exit(process.Run(shell::RunProgram));
}
