// Runs the show on the headless front end and prints one JSON line when it ends: the real time
// from the start of main to the credits page's key wait, the frames completed, the virtual
// time the run took (the paced show's length at the chosen --fps) and the real time of the
// whole run. Usage: show_probe --data STREAM [vgashow options...]
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "capture/wav_recording.h"
#include "frontends/headless/headless_front_end.h"
#include "pc/front_end.h"
#include "pc/hooks.h"
#include "pc/machine.h"
#include "pc/machine_time.h"
#include "pc/services/process.h"
#include "shell/program.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The headless front end, watched: what it is asked to do is counted on the way through.
class ProbeFrontEnd final : public pc::FrontEnd {
 public:
  ProbeFrontEnd(std::unique_ptr<pc::FrontEnd> inner, Clock::time_point start)
      : inner_(std::move(inner)), start_(start), machine_start_(pc::MachineNow()) {}

  ~ProbeFrontEnd() override {
    const double virtual_seconds =
        static_cast<double>(pc::MachineNow() - machine_start_) / pc::kTimerInputHz;
    std::printf(
        "{\"startup_seconds\": %.6f, \"frames\": %u, \"virtual_seconds\": %.6f, "
        "\"wall_seconds\": %.6f}\n",
        startup_seconds_, frames_, virtual_seconds, SecondsSince(start_));
  }

  void FrameCompleted(pc::Cycles now, const pc::ScreenView& screen) override {
    ++frames_;
    inner_->FrameCompleted(now, screen);
  }
  void WaitForKey() override {
    if (startup_seconds_ < 0) startup_seconds_ = SecondsSince(start_);
    inner_->WaitForKey();
  }
  void Delay(uint16_t milliseconds) override { inner_->Delay(milliseconds); }
  void KeyPolled() override { inner_->KeyPolled(); }
  void ScreenChanged() override { inner_->ScreenChanged(); }

 private:
  std::unique_ptr<pc::FrontEnd> inner_;
  Clock::time_point start_;
  pc::Cycles machine_start_;
  double startup_seconds_ = -1;
  uint32_t frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const auto start = Clock::now();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  app::CommandLine command_line;
  std::string error;
  if (!app::ParseCommandLine(arguments, command_line, error)) {
    std::fprintf(stderr, "show_probe: %s\n", error.c_str());
    return pc::kExitUsage;
  }
  pc::Machine machine(command_line.machine);
  pc::InstallMachine(&machine);
  std::unique_ptr<capture::WavRecording> wav;
  if (!command_line.wav_path.empty()) {
    wav = capture::WavRecording::Start(machine.hooks(), command_line.wav_path,
                                       command_line.machine.sound_rate_hz, error);
    if (!wav) {
      std::fprintf(stderr, "show_probe: %s\n", error.c_str());
      return pc::kExitFailure;
    }
  }
  pc::InstallFrontEnd(std::make_unique<ProbeFrontEnd>(
      frontends::CreateHeadlessFrontEnd(command_line.run_options), start));
  pc::Process process(machine);
  process.WatchUserInterrupts();
  return process.Run([&] { shell::RunProgram(command_line.machine.data_path); });
}
