// The program in a web page: the page's query, the machine, the web front end, then the
// system's run. A headless run prints what tests hold against the native program: each
// frame's digest, and at the end the digest of the whole run's sound.
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/host_environment.h"
#include "app/page_query.h"
#include "app/stream_name.h"
#include "capture/frame_digests.h"
#include "capture/sound_digest.h"
#include "frontends/web/web_front_end.h"
#include "frontends/web/web_page.h"
#include "pc/front_end.h"
#include "pc/machine.h"
#include "pc/services/process.h"
#include "runtime/show_name.h"
#include "runtime/stream_blocks.h"
#include "shell/program.h"

namespace {

// page.js writes the fetched stream here before the program starts (an empty file when the
// fetch failed, so that the show runs as natively with an empty --data file).
constexpr char kStreamPath[] = "/vgashow.dat";

void ReportStreamProblem() {
  const std::string name = frontends::page::StreamName();
  const std::string problem = frontends::page::StreamProblem();
  if (!problem.empty()) {
    frontends::page::Notice("The media (" + name + ") did not load (" + problem +
                            "): the show runs without its pictures and song.");
    return;
  }
  struct stat file {};
  const auto bytes = stat(kStreamPath, &file) == 0 ? static_cast<uint64_t>(file.st_size) : 0;
  if (bytes < runtime::kStreamBytes) {
    frontends::page::Notice("The media (" + name + ") came cut short: " + std::to_string(bytes) +
                            " of " + std::to_string(runtime::kStreamBytes) +
                            " bytes; the show runs with what arrived. Reload to try again.");
  }
}

pc::MachineOptions MachineFor(app::CommandLine options) {
  app::PrepareRunForHost(options);
  pc::MachineOptions machine = options.machine;
  machine.data_path = kStreamPath;
  machine.environment = app::HostEnvironment();
  return machine;
}

frontends::PageOptions FrontEndOptions(const app::CommandLine& options) {
  return {.headless = options.headless,
          .run = options.run_options,
          .sound = options.machine.sound,
          .rate_hz = options.machine.sound_rate_hz};
}

// What a headless page records, each listening on the machine's hooks as the program's
// recorders do: every frame's digest and the sound's, told to the page's log.
struct PageRecorders {
  std::unique_ptr<capture::FrameDigests> frame_digests;
  std::unique_ptr<capture::SoundDigest> sound_digest;
};

void StartRecorders(const app::CommandLine& options, pc::MachineHooks& hooks,
                    PageRecorders& recorders) {
  if (!options.headless) return;
  const auto log = [](const std::string& line) { frontends::page::Log(line); };
  recorders.frame_digests = capture::FrameDigests::ToLines(
      hooks, [](const std::string& line) { frontends::page::Log("frame " + line); });
  if (options.machine.sound)
    recorders.sound_digest = std::make_unique<capture::SoundDigest>(hooks, log);
}

}  // namespace

int main() {
  app::CommandLine options;
  std::string error;
  std::string without_fault;
  if (!app::ParsePageQuery(frontends::page::Query(), options, error, &without_fault)) {
    frontends::page::QueryProblem(error + ".", without_fault);
    return pc::kExitUsage;
  }
  frontends::page::SetOptionsJson(app::PageOptionsJson(options));
  ReportStreamProblem();
  // Ours keeps the page's own title.
  const std::string name = app::ShowNameOfFile(kStreamPath, false);
  if (name != runtime::kOurName) frontends::page::SetShowName(name);
  // Lives as long as the page runs the show.
  static pc::Machine machine(MachineFor(options));
  pc::InstallMachine(&machine);
  // The page is built without exceptions: an early end leaves from where it is decided.
  static pc::Process process(machine, [](uint8_t code) { std::exit(code); });
  static PageRecorders recorders;
  StartRecorders(options, machine.hooks(), recorders);
  auto front_end = frontends::CreateWebFrontEnd(machine, FrontEndOptions(options));
  pc::InstallFrontEnd(std::move(front_end));
  // Asyncify resumes main long after the page first returned from it: the code goes out as
  // the runtime's own exit.
  std::exit(process.Run([] { shell::RunProgram(kStreamPath); }));
}
