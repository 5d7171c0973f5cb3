// The command line: what runs the machine and how it is shown, recorded and driven.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/key_script.h"
#include "platform/machine.h"
#include "platform/sdl/window_options.h"

namespace platform {

struct HeadlessOptions {
  // Frames per second of virtual time; 0 lets no time pass at a frame.
  uint32_t frames_per_second = 35;
  KeyScript keys;
  // Where the text screen goes as text when the program first waits for a key; empty for none.
  std::string text_dump_path;
};

struct CommandLine {
  bool show_help = false;
  bool show_version = false;
  bool headless = false;
  // Where every completed frame goes as a PNG; empty for none.
  std::string frames_directory;
  // Every OPL2 register write of the run, as .dro or .vgm; empty for none.
  std::string opl_log_path;
  // The run as a video made by ffmpeg; empty for none.
  std::string video_path;
  HeadlessOptions headless_options;
  WindowOptions window;
  MachineOptions machine;
};

// Options come as "--name value" or "--name=value". False, with `error` set to one line
// naming the option, for an unknown option or a bad value.
bool ParseCommandLine(std::span<const std::string_view> arguments, CommandLine& command_line,
                      std::string& error);
std::string UsageText();

}  // namespace platform
