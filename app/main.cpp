// The program's entry: the command line, the machine, the front end, then the system's run.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/installed_stream.h"
#include "app/output_checks.h"
#include "capture/frame_capture.h"
#include "capture/frame_digests.h"
#include "capture/opl_log_file.h"
#include "capture/recording_progress.h"
#include "capture/text_capture.h"
#include "capture/video_export.h"
#include "capture/wav_recording.h"
#include "frontends/headless/headless_front_end.h"
#include "pc/front_end.h"
#include "pc/machine.h"
#include "pc/process.h"
#include "shell/program.h"
#include "shell/show.h"
#ifdef VGASHOW_HAVE_WINDOW
#include "frontends/sdl/sdl_front_end.h"
#endif

namespace {

[[noreturn]] void Fail(const std::string& line) {
  std::fprintf(stderr, "vgashow: %s\n", line.c_str());
  std::exit(pc::kExitUsage);
}

// The kernel's record of the running executable, as DOS gave the program its own path.
std::string RunningProgramPath() {
  std::vector<char> path(4096);
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  return length > 0 ? std::string(path.data(), static_cast<size_t>(length)) : std::string{};
}

capture::VideoExportSettings VideoSettings(const app::CommandLine& command_line) {
  capture::VideoExportSettings settings;
  settings.path = command_line.video_path;
  settings.lossless = command_line.lossless_video;
  settings.crf = command_line.video_crf;
  settings.frames_per_second = command_line.headless_options.frames_per_second;
  settings.sound_rate_hz = command_line.machine.sound_rate_hz;
  settings.sound = command_line.machine.sound;
  return settings;
}

void CheckVideo(const app::CommandLine& command_line) {
  std::string error;
  if (!capture::CheckVideoExport(VideoSettings(command_line), error)) Fail(error);
}

// Everything is looked at before anything is created, so a refused start changes nothing.
void CheckFiles(const app::CommandLine& command_line) {
  const pc::MachineOptions& machine = command_line.machine;
  if (!machine.data_path.empty()) {
    const std::string why = app::CheckDataFile(machine.data_path);
    if (!why.empty()) Fail(why);
  }
  const bool own_file = machine.data_path.empty();
  const std::string& data_path = own_file ? machine.program_path : machine.data_path;
  const std::string why = app::CheckOutputs(command_line, data_path);
  if (!why.empty()) Fail(why);
  if (!command_line.video_path.empty()) CheckVideo(command_line);
  const std::string missing = app::DescribeMissingStream(data_path, own_file);
  if (!missing.empty()) std::fprintf(stderr, "vgashow: %s\n", missing.c_str());
}

// The recorders listen on the machine's hooks; the text screen is captured at key waits only in
// headless runs, whose waits take no time. ffmpeg, the one that can still fail for reasons of
// its own, starts first, before any file is made.
void StartRecorders(const app::CommandLine& command_line) {
  std::string error;
  if (!command_line.video_path.empty() &&
      !capture::StartVideoExport(VideoSettings(command_line), error)) {
    Fail(error);
  }
  if (!command_line.video_path.empty() || !command_line.frames_directory.empty()) {
    capture::ShowRecordingProgress(shell::kShowFrames);
  }
  if (!command_line.frames_directory.empty()) {
    if (!capture::StartFrameCapture(command_line.frames_directory, command_line.overwrite_frames,
                                    error)) {
      Fail(error);
    }
    if (command_line.headless) capture::CaptureTextScreensAtKeyWaits(command_line.frames_directory);
  }
  if (command_line.headless && !command_line.text_dump_path.empty()) {
    capture::DumpTextScreenAtFirstKeyWait(command_line.text_dump_path);
  }
  if (!command_line.frame_digests_path.empty() &&
      !capture::StartFrameDigests(command_line.frame_digests_path, error)) {
    Fail(error);
  }
  if (!command_line.opl_log_path.empty() &&
      !capture::StartOplLog(command_line.opl_log_path, error)) {
    Fail(error);
  }
  if (!command_line.wav_path.empty() &&
      !capture::StartWavRecording(command_line.wav_path, command_line.machine.sound_rate_hz,
                                  error)) {
    Fail(error);
  }
}

std::unique_ptr<pc::FrontEnd> CreateFrontEnd(const app::CommandLine& command_line) {
  if (command_line.headless)
    return frontends::CreateHeadlessFrontEnd(command_line.headless_options);
#ifdef VGASHOW_HAVE_WINDOW
  std::string error;
  auto front_end = frontends::CreateSdlFrontEnd(command_line.window, error);
  if (!front_end) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(pc::kExitUsage);
  }
  return front_end;
#else
  Fail("this build has no window front end; use --headless");
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  app::CommandLine command_line;
  std::string error;
  if (!app::ParseCommandLine(arguments, command_line, error)) Fail(error);
  if (command_line.show_help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (command_line.show_version) {
    std::printf("vgashow %s\n", VGASHOW_VERSION);
    return 0;
  }
  command_line.machine.program_path = RunningProgramPath();
  if (command_line.machine.data_path.empty())
    command_line.machine.data_path = app::InstalledStreamFor(command_line.machine.program_path);
  if (!command_line.headless) {
    command_line.machine.time_of_day_at_start_cs = pc::HostTimeOfDayCentiseconds();
    command_line.machine.sound_pulled_by_device = command_line.machine.sound;
  }
  CheckFiles(command_line);
  pc::WatchUserInterrupts();
  auto front_end = CreateFrontEnd(command_line);
  StartRecorders(command_line);
  pc::ResetMachine(command_line.machine);
  pc::InstallFrontEnd(std::move(front_end));
  shell::RunProgram();
}
