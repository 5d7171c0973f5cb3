// The command line of vgashow-make: what goes into the show, and where the made show goes.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "tools/make/show_maker.h"

namespace app {

struct MakeCommandLine {
  bool show_help = false;
  bool show_version = false;
  tools::ShowSources sources;
  std::string stream_path;   // -o
  std::string program_path;  // --program
  std::string page_directory;
  std::string preview_directory;
  std::string song_out_path;  // the song as made, in the notation
  // The MIDI options as given, read into sources.midi once the command line is whole.
  std::string midi_channels, midi_transpose, midi_start;
  // Outputs that exist already are replaced.
  bool overwrite = false;
};

// Options come as "--name value" or "--name=value" (and -o FILE). False, with `error` set to
// one line naming the option, for an unknown option, a bad value, or no output asked for.
bool ParseMakeCommandLine(std::span<const std::string_view> arguments,
                          MakeCommandLine& command_line, std::string& error);
std::string MakeUsageText();

}  // namespace app
