// The program's entry: the command line, the machine, the front end, then the system's run.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/host_environment.h"
#include "app/installed_stream.h"
#include "app/output_checks.h"
#include "app/shown_text.h"
#include "app/stream_name.h"
#include "capture/frame_capture.h"
#include "capture/frame_digests.h"
#include "capture/opl_log_file.h"
#include "capture/recording_progress.h"
#include "capture/text_capture.h"
#include "capture/video_export.h"
#include "capture/wav_recording.h"
#include "frontends/headless/headless_front_end.h"
#include "image/output_file.h"
#include "pc/front_end.h"
#include "pc/machine.h"
#include "pc/services/process.h"
#include "shell/program.h"
#include "shell/show.h"
#ifdef VGASHOW_HAVE_WINDOW
#include "frontends/sdl/sdl_front_end.h"
#endif

namespace {

// A start refused before the show runs: its line is out, and main returns the code, so that
// what was built is destroyed on the way.
struct Refused {
  uint8_t code;
};

[[noreturn]] void Fail(const std::string& line) {
  std::fprintf(stderr, "vgashow: %s\n", app::ShownLine(line).c_str());
  throw Refused{pc::kExitUsage};
}

// --help and --version: a standard output that takes none of it is a failure.
int Print(const std::string& text) {
  std::string error;
  if (image::WriteStandardOutput(text, error)) return 0;
  std::fprintf(stderr, "vgashow: cannot write to the standard output: %s\n", error.c_str());
  return pc::kExitFailure;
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
  settings.frames_per_second = command_line.run_options.frames_per_second;
  settings.sound_rate_hz = command_line.machine.sound_rate_hz;
  settings.sound = command_line.machine.sound;
  settings.environment = command_line.machine.environment;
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
  if (!missing.empty()) std::fprintf(stderr, "vgashow: %s\n", app::ShownLine(missing).c_str());
}

// What the run records, each recorder listening on the machine's hooks for as long as it lives.
struct Recorders {
  std::unique_ptr<capture::VideoExport> video;
  std::unique_ptr<capture::RecordingProgress> progress;
  std::unique_ptr<capture::FrameCapture> frames;
  std::unique_ptr<capture::TextDump> text_dump;
  std::unique_ptr<capture::FrameDigests> frame_digests;
  std::unique_ptr<capture::OplLog> opl_log;
  std::unique_ptr<capture::WavRecording> wav;
};

// A descriptor of 0, 1 or 2 left closed by the parent would be taken by the first file
// opened, and a message or ffmpeg's pipe would land in it: each is given the null device.
void OpenMissingStandardStreams() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1) continue;
    const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
      dup2(opened, descriptor);
      close(opened);
    }
  }
}

// The recorders whose files open at the start, those on pipes and devices first (`streams`) or
// the others.
void StartFileRecorders(const app::CommandLine& command_line, pc::MachineHooks& hooks,
                        Recorders& recorders, bool streams, std::string& error,
                        const std::function<void(bool)>& started) {
  if (image::IsStream(command_line.frame_digests_path) == streams &&
      !command_line.frame_digests_path.empty()) {
    recorders.frame_digests =
        capture::FrameDigests::Start(hooks, command_line.frame_digests_path, error);
    started(recorders.frame_digests != nullptr);
  }
  if (image::IsStream(command_line.opl_log_path) == streams && !command_line.opl_log_path.empty()) {
    recorders.opl_log = capture::OplLog::Start(hooks, command_line.opl_log_path, error);
    started(recorders.opl_log != nullptr);
  }
  if (image::IsStream(command_line.wav_path) == streams && !command_line.wav_path.empty()) {
    recorders.wav = capture::WavRecording::Start(hooks, command_line.wav_path,
                                                 command_line.machine.sound_rate_hz, error);
    started(recorders.wav != nullptr);
  }
}

// Pipes and devices open first: their first write can still fail (/dev/full) before any file
// is created or truncated; then the frames directory is held, so that a second run into it is
// refused before it changes a file. ffmpeg starts last, once everything it could have been refused
// for is open. The text dump listens before the frames' text screens, so that a pipe it goes to
// holds the run before any capture; the text screen is captured at key waits only in headless
// runs, whose waits take no time. A recorder that cannot start ends the run with those before
// it put away, their empty files removed; one cut short by a signal (a named pipe nobody
// opens) ends it as an interrupt.
void StartRecorders(const app::CommandLine& command_line, pc::MachineHooks& hooks,
                    Recorders& recorders) {
  std::string error;
  const std::function<void(bool)> started = [&error, &recorders](bool recorder) {
    if (recorder) return;
    recorders = Recorders{};
    if (pc::UserInterruptRequested()) throw Refused{pc::kExitUserInterrupt};
    Fail(error);
  };
  StartFileRecorders(command_line, hooks, recorders, true, error, started);
  std::unique_ptr<capture::CaptureDirectoryLock> frames_held;
  if (!command_line.frames_directory.empty()) {
    frames_held =
        app::HoldFramesDirectory(command_line.frames_directory, command_line.overwrite, error);
    started(frames_held != nullptr);
  }
  StartFileRecorders(command_line, hooks, recorders, false, error, started);
  if (!command_line.video_path.empty() || !command_line.frames_directory.empty()) {
    recorders.progress = capture::RecordingProgress::Show(hooks, shell::kShowFrames);
  }
  if (command_line.headless && !command_line.text_dump_path.empty()) {
    recorders.text_dump = std::make_unique<capture::TextDump>(hooks, command_line.text_dump_path);
  }
  if (!command_line.frames_directory.empty()) {
    recorders.frames = capture::FrameCapture::Start(
        hooks, command_line.frames_directory, command_line.overwrite, command_line.headless,
        command_line.frame_threads ? command_line.frame_threads
                                   : capture::FrameWriters::DefaultThreads(),
        error, std::move(frames_held));
    started(recorders.frames != nullptr);
  }
  if (!command_line.video_path.empty()) {
    recorders.video = capture::VideoExport::Start(hooks, VideoSettings(command_line), error);
    started(recorders.video != nullptr);
  }
}

std::unique_ptr<pc::FrontEnd> CreateFrontEnd(const app::CommandLine& command_line,
                                             pc::Machine& machine) {
  if (command_line.headless) return frontends::CreateHeadlessFrontEnd(command_line.run_options);
#ifdef VGASHOW_HAVE_WINDOW
  std::string error;
  auto front_end =
      frontends::CreateSdlFrontEnd(machine, command_line.window, command_line.run_options, error);
  if (!front_end) {
    std::fprintf(stderr, "%s\n", app::ShownLine(error).c_str());
    throw Refused{pc::kExitUsage};
  }
  return front_end;
#else
  Fail("this build has no window front end; use --headless");
#endif
}

// What a run builds, destroyed in the reverse order: the recorders before the machine they
// listen on.
struct Run {
  std::unique_ptr<pc::Machine> machine;
  Recorders recorders;
  std::unique_ptr<pc::Process> process;
};

int RunShow(int argc, char** argv, Run& run) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  app::CommandLine command_line;
  std::string error;
  if (!app::ParseCommandLine(arguments, command_line, error)) Fail(error);
  if (command_line.show_help) return Print(app::UsageText());
  if (command_line.show_version) return Print("vgashow " VGASHOW_VERSION "\n");
  command_line.machine.program_path = RunningProgramPath();
  if (command_line.machine.data_path.empty())
    command_line.machine.data_path = app::InstalledStreamFor(command_line.machine.program_path);
  app::PrepareRunForHost(command_line);
  command_line.machine.environment = app::HostEnvironment();
  command_line.machine.failing_allocation = app::FailingAllocationFromEnvironment();
  command_line.window.environment = app::WindowEnvironmentFromHost();
  CheckFiles(command_line);
  const std::string& data_path = command_line.machine.data_path;
  command_line.window.show_name = data_path.empty()
                                      ? app::ShowNameOfFile(command_line.machine.program_path, true)
                                      : app::ShowNameOfFile(data_path, false);
  run.machine = std::make_unique<pc::Machine>(command_line.machine);
  pc::InstallMachine(run.machine.get());
  run.process = std::make_unique<pc::Process>(*run.machine);
  run.process->WatchUserInterrupts();
  image::OutputFile::GiveUpWaitingWhen(
      [] { return pc::UserInterruptRequested() || pc::EarlyEndRequested(); });
  auto front_end = CreateFrontEnd(command_line, *run.machine);
  StartRecorders(command_line, run.machine->hooks(), run.recorders);
  pc::InstallFrontEnd(std::move(front_end));
  return run.process->Run([&] { shell::RunProgram(command_line.machine.data_path); });
}

}  // namespace

int main(int argc, char** argv) {
  OpenMissingStandardStreams();
  // Outside the unwinding, so that the machine and the recordings are still there to be
  // finished.
  Run run;
  try {
    return RunShow(argc, argv, run);
  } catch (const Refused& refused) {
    return refused.code;
  } catch (const std::bad_alloc&) {
    // An allocation that fails outside the machine's own blocks ends the run as theirs do: one
    // line, exit 1, the recordings finished.
    constexpr const char* kLine =
        "vgashow: out of memory; free some memory (or raise the limit) and run it again";
    // Before the machine is built there is nothing to put back or finish.
    if (!run.process) {
      std::fprintf(stderr, "%s\n", kLine);
      return pc::kExitFailure;
    }
    return run.process->EndEarly(pc::kExitFailure, kLine);
  }
}
