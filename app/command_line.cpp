#include "app/command_line.h"

#include <array>
#include <charconv>

#include "pc/sound_volume.h"

namespace app {

namespace {

using Apply = bool (*)(std::string_view value, CommandLine& command_line, std::string& error);

struct Option {
  std::string_view name;
  // Empty for an option that takes no value.
  std::string_view value_name;
  std::string_view help;
  Apply apply;
};

bool ParseNumber(std::string_view text, uint32_t low, uint32_t high, uint32_t& out) {
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), out);
  return failure == std::errc{} && end == text.data() + text.size() && !text.empty() &&
         out >= low && out <= high;
}

bool NeedsText(std::string_view value, std::string& error) {
  if (!value.empty()) return true;
  error = "needs a non-empty value";
  return false;
}

constexpr std::array kOptions{
    Option{"--help", "", "print this help and exit",
           [](std::string_view, CommandLine& c, std::string&) { return c.show_help = true; }},
    Option{"--version", "", "print the version and exit",
           [](std::string_view, CommandLine& c, std::string&) { return c.show_version = true; }},
    Option{"--headless", "", "run without a window: virtual time, scripted keys",
           [](std::string_view, CommandLine& c, std::string&) { return c.headless = true; }},
    Option{"--fps", "N", "frames per second (virtual time when headless), 0 for unpaced (35)",
           [](std::string_view v, CommandLine& c, std::string& e) {
             if (ParseNumber(v, 0, 100000, c.headless_options.frames_per_second)) {
               c.window.fps = c.headless_options.frames_per_second;
               return true;
             }
             e = "needs a whole number from 0 to 100000";
             return false;
           }},
    Option{"--keys", "SPEC", "keys typed: N:KEY after frame N, wait:KEY at a key wait",
           [](std::string_view v, CommandLine& c, std::string& e) {
             if (!ParseKeyScript(v, c.headless_options.keys, e)) return false;
             c.window.keys = c.headless_options.keys;
             return true;
           }},
    Option{"--text-dump", "FILE", "headless: the text screen as text at the first key wait",
           [](std::string_view v, CommandLine& c, std::string& e) {
             c.text_dump_path = v;
             return NeedsText(v, e);
           }},
    Option{"--frames", "DIR", "write every frame as DIR/000001.png, ...",
           [](std::string_view v, CommandLine& c, std::string& e) {
             c.frames_directory = v;
             return NeedsText(v, e);
           }},
    Option{
        "--overwrite", "", "let --frames replace the frames of an earlier run in DIR",
        [](std::string_view, CommandLine& c, std::string&) { return c.overwrite_frames = true; }},
    Option{"--seed", "N", "seed the random generator with N instead of the clock",
           [](std::string_view v, CommandLine& c, std::string& e) {
             uint32_t seed = 0;
             if (!ParseNumber(v, 0, UINT32_MAX, seed)) {
               e = "needs a whole number from 0 to 4294967295";
               return false;
             }
             c.machine.random_seed = seed;
             return true;
           }},
    Option{"--data", "FILE", "read the media from FILE instead of the program's own file",
           [](std::string_view v, CommandLine& c, std::string& e) {
             c.machine.data_path = v;
             return NeedsText(v, e);
           }},
    Option{"--no-sound", "", "run without the synthesiser",
           [](std::string_view, CommandLine& c, std::string&) {
             c.machine.sound = false;
             return true;
           }},
    Option{"--opl", "CORE", "the synthesiser's emulation: nuked, dosbox or mame (nuked)",
           [](std::string_view v, CommandLine& c, std::string& e) {
             constexpr std::array<std::pair<std::string_view, pc::OplCore>, 3> kCores{
                 {{"nuked", pc::OplCore::kNuked},
                  {"dosbox", pc::OplCore::kDosBox},
                  {"mame", pc::OplCore::kMame}}};
             for (const auto& [name, core] : kCores) {
               if (v == name) {
                 c.machine.opl_core = core;
                 return true;
               }
             }
             e = "needs nuked, dosbox or mame";
             return false;
           }},
    Option{"--rate", "N", "the sound's sample rate in Hz, 8000 to 192000 (48000)",
           [](std::string_view v, CommandLine& c, std::string& e) {
             if (ParseNumber(v, 8000, 192000, c.machine.sound_rate_hz)) return true;
             e = "needs a whole number from 8000 to 192000";
             return false;
           }},
    Option{"--volume", "PERCENT", "the sound's volume, 0 to 400, for every output (100)",
           [](std::string_view v, CommandLine& c, std::string& e) {
             if (ParseNumber(v, 0, pc::kMaxVolumePercent, c.machine.volume_percent)) return true;
             e = "needs a whole number from 0 to 400";
             return false;
           }},
    Option{"--wav", "FILE", "record the sound as a WAV file",
           [](std::string_view v, CommandLine& c, std::string& e) {
             c.wav_path = v;
             return NeedsText(v, e);
           }},
    Option{"--opl-log", "FILE", "record every OPL2 register write as FILE.dro or FILE.vgm",
           [](std::string_view v, CommandLine& c, std::string& e) {
             c.opl_log_path = v;
             return NeedsText(v, e);
           }},
    Option{"--video", "FILE", "headless: record the show with its sound as a video (ffmpeg)",
           [](std::string_view v, CommandLine& c, std::string& e) {
             c.video_path = v;
             return NeedsText(v, e);
           }},
    Option{"--video-quality", "Q", "lossless (an exact .mkv), or x264's CRF 0 to 51 (16)",
           [](std::string_view v, CommandLine& c, std::string& e) {
             c.lossless_video = v == "lossless";
             if (c.lossless_video || ParseNumber(v, 0, capture::kMostVideoCrf, c.video_crf)) {
               return true;
             }
             e = "needs lossless or a whole number from 0 to 51";
             return false;
           }},
    Option{"--frame-digests", "FILE", "write a SHA-256 of every frame and its palette to FILE",
           [](std::string_view v, CommandLine& c, std::string& e) {
             c.frame_digests_path = v;
             return NeedsText(v, e);
           }},
    Option{"--scale", "N", "window: pixels per VGA pixel, 1 to 16 (largest that fits)",
           [](std::string_view v, CommandLine& c, std::string& e) {
             uint32_t scale = 0;
             if (!ParseNumber(v, 1, 16, scale)) {
               e = "needs a whole number from 1 to 16";
               return false;
             }
             c.window.scale = static_cast<int>(scale);
             return true;
           }},
    Option{"--no-aspect", "", "window: square pixels instead of the 4:3 picture",
           [](std::string_view, CommandLine& c, std::string&) {
             return c.window.square_pixels = true;
           }},
    Option{
        "--fullscreen", "", "window: start in full screen",
        [](std::string_view, CommandLine& c, std::string&) { return c.window.fullscreen = true; }},
};

const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

bool Refuse(std::string& error, const std::string& line) {
  error = line;
  return false;
}

// Options that cannot both hold, each pair said as one line.
bool CheckCombinations(const CommandLine& c, std::string& error) {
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
  if (c.video_path.empty() && (c.lossless_video || c.video_crf != capture::kDefaultVideoCrf)) {
    return Refuse(error, "--video-quality sets up a video; add --video FILE");
  }
  if (c.headless) {
    const char* window_option = c.window.scale != 0      ? "--scale"
                                : c.window.square_pixels ? "--no-aspect"
                                : c.window.fullscreen    ? "--fullscreen"
                                                         : nullptr;
    if (window_option) {
      return Refuse(error, std::string(window_option) +
                               " sets up the window and --headless has none; drop one of them");
    }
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
  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    const size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const Option* option = FindOption(name);
    if (!option) {
      error = "unknown option " + std::string(argument) + "; try --help";
      return false;
    }
    std::string_view value;
    if (option->value_name.empty()) {
      if (equals != std::string_view::npos) {
        error = std::string(name) + " takes no value";
        return false;
      }
    } else if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (index + 1 < arguments.size()) {
      value = arguments[++index];
      // A forgotten value must not swallow the next option as a file name.
      if (value.starts_with("--")) {
        error = std::string(name) + " needs a value " + std::string(option->value_name) +
                " before " + std::string(value) + " (write " + std::string(name) + "=" +
                std::string(value) + " to mean that name)";
        return false;
      }
    } else {
      error = std::string(name) + " needs a value " + std::string(option->value_name);
      return false;
    }
    std::string why;
    if (!option->apply(value, command_line, why)) {
      error = why.starts_with("bad key")
                  ? why
                  : std::string(name) + " " + std::string(value) + ": " + why;
      return false;
    }
  }
  return CheckCombinations(command_line, error);
}

std::string UsageText() {
  std::string text =
      "usage: vgashow [OPTION]...\n"
      "A 1990s PC intro: a credits page, then three VGA effects to an FM song.\n\n";
  for (const Option& option : kOptions) {
    std::string left = "  ";
    left += option.name;
    if (!option.value_name.empty()) left += " " + std::string(option.value_name);
    left.resize(std::max<size_t>(left.size() + 1, 20), ' ');
    text += left + std::string(option.help) + "\n";
  }
  text +=
      "\nMedia, read from the first that holds them:\n"
      "  --data FILE       the file named\n"
      "  the program       its own file, with the stream appended as the build makes it\n"
      "  the installed     " VGASHOW_STREAM_FROM_PROGRAM_DIRECTORY
      " from the program's directory,\n"
      "                    for a program whose own file holds none (stripped)\n"
      "\nIn the window: P or Pause pauses and resumes, + and - set the volume, F11 or Alt+Enter\n"
      "toggles full screen, F12 saves a screenshot, Ctrl+Q quits.\n";
  return text;
}

}  // namespace app
