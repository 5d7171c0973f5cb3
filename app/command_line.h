// The command line: what runs the machine and how it is shown, recorded and driven.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "capture/video_export.h"
#include "frontends/run_options.h"
#include "frontends/sdl/window_options.h"
#include "pc/machine.h"

namespace app {

struct CommandLine {
  bool show_help = false;
  bool show_version = false;
  bool headless = false;
  // Where every completed frame goes as a PNG; empty for none.
  std::string frames_directory;
  // Outputs may replace existing files, and the frames directory may hold an earlier run's
  // captures, which this run replaces.
  bool overwrite = false;
  // The threads that encode the frames; 0 for FrameWriters::DefaultThreads.
  uint32_t frame_threads = 0;
  // Every OPL2 register write of the run, as .dro or .vgm; empty for none.
  std::string opl_log_path;
  // The run as a video made by ffmpeg; empty for none.
  std::string video_path;
  // An exact copy, or else x264's constant rate factor.
  bool lossless_video = false;
  uint32_t video_crf = pc::kDefaultVideoCrf;
  // One SHA-256 line per completed frame; empty for none.
  std::string frame_digests_path;
  // The run's sound as 16-bit stereo PCM WAV; empty for none.
  std::string wav_path;
  // Where the text screen goes as text when the program first waits for a key; empty for none.
  std::string text_dump_path;
  frontends::RunOptions run_options;
  // The key script as it was given, which the page shows back.
  std::string keys_text;
  frontends::WindowOptions window;
  pc::MachineOptions machine;
};

// Options come as "--name value" or "--name=value". False, with `error` set to one line
// naming the option, for an unknown option, a bad value, a separate value that is itself an
// option, or options that contradict each other.
bool ParseCommandLine(std::span<const std::string_view> arguments, CommandLine& command_line,
                      std::string& error);
std::string UsageText();

// What a run takes from being watched as it plays, for both entries: outside headless runs the
// host's time of day, and the sound (when there is any) pulled by the audio device; the
// window is told the rate and how the sound is pulled.
void PrepareRunForHost(CommandLine& command_line);

}  // namespace app
