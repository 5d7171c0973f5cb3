/*
 * Turns the program's arguments into a CommandLine, refuses options that cannot work together and
 * builds the --help text. ParseCommandLine has ParseArguments fill the structure from the
 * Options() table, and CheckCombinations then looks at the finished result, so its checks do not
 * depend on the order the options came in. UsageText lays out the same table. PrepareRunForHost is
 * a later step: it reads the headless and sound settings, so it has to follow a successful parse.
 */
#include "app/command_line.h"

#include <algorithm>

#include "app/help_text.h"
#include "app/option_table.h"

namespace app {

namespace {

// Returns false so that a check can set its message and leave in one statement.
bool Refuse(std::string& error, const std::string& line) {
  error = line;
  return false;
}

// Options that cannot both hold, each pair said as one line.
bool CheckCombinations(const CommandLine& c, std::string& error) {
  // The first contradiction found is the one reported: --no-sound with both --wav and --opl-log
  // names --wav.
  if (!c.machine.sound && !c.wav_path.empty()) {
    return Refuse(error,
                  "--no-sound and --wav contradict each other: without the synthesiser "
                  "there is no sound to record");
  }
  if (!c.machine.sound && !c.opl_log_path.empty()) {
    return Refuse(error,
                  "--no-sound and --opl-log contradict each other: without the "
                  "synthesiser there are no register writes to log");
  }
  // The default quality, given or not, asks for nothing.
  if (c.video_path.empty() && (c.lossless_video || c.video_crf != pc::kDefaultVideoCrf)) {
    return Refuse(error, "--video-quality sets up a video; add --video FILE");
  }
  if (c.headless) {
    // One option is named even when several were given, in this order: --scale 2 with --fullscreen
    // reports --scale. A scale of 0 counts as not given.
    const char* window_option = c.window.scale != 0      ? "--scale"
                                : c.window.square_pixels ? "--no-aspect"
                                : c.window.fullscreen    ? "--fullscreen"
                                                         : nullptr;
    if (window_option) {
      return Refuse(error, std::string(window_option) +
                               " sets up the window and --headless has none; drop one of them");
    }
    // Leaves before the loop below, whose two outputs are allowed in headless runs.
    return true;
  }
  // The window records its sound as it plays it; the text dump and the video need the
  // headless clock, whose key waits take no time.
  for (const auto& [name, path] :
       {std::pair{"--text-dump", &c.text_dump_path}, std::pair{"--video", &c.video_path}}) {
    if (!path->empty())
      return Refuse(error, std::string(name) + " records headless runs; add --headless");
  }
  return true;
}

}  // namespace

bool ParseCommandLine(std::span<const std::string_view> arguments, CommandLine& command_line,
                      std::string& error) {
  if (!ParseArguments(arguments, Options(), ApplyOption, command_line, error)) return false;
  return CheckCombinations(command_line, error);
}

std::string UsageText() {
  std::string text =
      "usage: vgashow [OPTION]...\n"
      "A 1990s PC intro: a credits page, then three VGA effects to an FM song.\n\n";
  // One column for every option's help, past the widest option with its value.
  const auto left_column = [](const Option& option) {
    std::string left = "  " + option.Spelled();
    if (!option.value_name.empty()) left += " " + std::string(option.value_name);
    return left;
  };
  // The table is walked twice: once to find the widest left column, then to print with it.
  size_t width = 0;
  for (const Option& option : Options()) width = std::max(width, left_column(option).size());
  for (const Option& option : Options()) {
    std::string line = left_column(option);
    // Pads to two past the widest entry, so even that one is set off from its help: with a widest
    // of 20, every help text starts at column 22.
    line.resize(width + 2, ' ');
    text += WrappedHelp(option.FullHelp(), std::move(line), width + 2);
  }
  text +=
      "\nMedia, read from the first that holds them:\n"
      "  --data FILE       the file named\n"
      "  the program       its own file, which carries the stream (strip keeps it)\n"
      "  the installed     " VGASHOW_STREAM_FROM_PROGRAM_DIRECTORY
      " from the program's directory,\n"
      "                    for a program whose own file holds none\n"
      "\nIn the window: P or Pause pauses and resumes, + and - set the volume, F11 or\n"
      "Alt+Enter toggles full screen, F12 saves a screenshot, Ctrl+Q quits.\n";
  return text;
}

void PrepareRunForHost(CommandLine& command_line) {
  pc::MachineOptions& machine = command_line.machine;
  if (!command_line.headless) {
    machine.time_of_day_at_start_cs = pc::HostTimeOfDayCentiseconds();
    machine.sound_pulled_by_device = machine.sound;
  }
  // Copied after the block above, which may have just changed sound_pulled_by_device; copied
  // earlier, the window could be told the wrong way of playing.
  command_line.window.sound_rate_hz = machine.sound_rate_hz;
  command_line.window.sound_pulled_by_device = machine.sound_pulled_by_device;
}

}  // namespace app
