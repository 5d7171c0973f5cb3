/*
 * Holds the rows that pair each option of vgashow with its value kind, its limits and a setter
 * that stores the value in a CommandLine. ApplyOption takes one row and the user's text, has
 * CheckValue turn the text into an OptionValue, and calls the row's setter only when that
 * succeeds, so the setters do no checking of their own. The table is constexpr and the functions
 * keep nothing between calls, so lookups can come in any order. Applying an option twice
 * overwrites the earlier value; ParseArguments is what refuses repeats.
 */
#include "app/option_table.h"

#include <array>

#include <string>

#include "pc/run_defaults.h"
#include "pc/sound_volume.h"

namespace app {

namespace {

// These two arrays are read in step: a choice passes its check as an index into the names, and the
// --opl setter uses that index in kCores without a bounds check. For example, "mame" gives 2, and
// kCores[2] is kMame. A new core needs an entry at the same place in both, and in the
// "nuked|dosbox|mame" text of its row.
constexpr std::array<std::string_view, 3> kCoreNames{"nuked", "dosbox", "mame"};
constexpr std::array<pc::OplCore, 3> kCores{pc::OplCore::kNuked, pc::OplCore::kDosBox,
                                            pc::OplCore::kMame};

void SetFramesPerSecond(const OptionValue& v, CommandLine& c) {
  c.run_options.frames_per_second = v.number;
}

// Keeps the parsed script for the run and, beside it, the text it was parsed from.
void SetKeys(const OptionValue& v, CommandLine& c) {
  c.run_options.keys = v.keys;
  c.keys_text = v.text;
}

// The value has two forms, told apart by the text, because "lossless" passes its check without a
// number being stored. With "23" the flag is cleared and the CRF becomes 23.
void SetVideoQuality(const OptionValue& v, CommandLine& c) {
  c.lossless_video = v.text == "lossless";
  // For "lossless", v.number is still the 0 it started with, so copying it would replace the CRF
  // already in the settings with 0.
  if (!c.lossless_video) c.video_crf = v.number;
}

// clang-format off
constexpr std::array kOptions{
    Option{"help", "", ValueKind::kNone, 0, 0, {}, "print this help and exit", false,
           [](const OptionValue&, CommandLine& c) { c.show_help = true; }},
    Option{"version", "", ValueKind::kNone, 0, 0, {}, "print the version and exit", false,
           [](const OptionValue&, CommandLine& c) { c.show_version = true; }},
    Option{"headless", "", ValueKind::kNone, 0, 0, {},
           "run without a window: virtual time, scripted keys", true,
           [](const OptionValue&, CommandLine& c) { c.headless = true; }},
    Option{"fps", "N", ValueKind::kWholeNumber, 0, 100000, {},
           "frames per second (virtual time when headless), 0 for unpaced", true,
           SetFramesPerSecond, [] { return std::to_string(pc::kDefaultFramesPerSecond); }},
    Option{"keys", "SPEC", ValueKind::kKeys, 0, 0, {},
           "keys typed: N:KEY after frame N, wait:KEY at a key wait", true, SetKeys},
    Option{"text-dump", "FILE", ValueKind::kText, 0, 0, {},
           "headless: the text screen as text at the first key wait", false,
           [](const OptionValue& v, CommandLine& c) { c.text_dump_path = v.text; }},
    Option{"frames", "DIR", ValueKind::kText, 0, 0, {}, "write every frame as DIR/000001.png, ...",
           false, [](const OptionValue& v, CommandLine& c) { c.frames_directory = v.text; }},
    Option{"overwrite", "", ValueKind::kNone, 0, 0, {},
           "replace existing output files, and --frames' earlier frames", false,
           [](const OptionValue&, CommandLine& c) { c.overwrite = true; }},
    Option{"jobs", "N", ValueKind::kWholeNumber, 1, 1024, {},
           "encode --frames on N threads, 1 for one (a core each, 4 at most)", false,
           [](const OptionValue& v, CommandLine& c) { c.frame_threads = v.number; }},
    Option{"seed", "N", ValueKind::kWholeNumber, 0, UINT32_MAX, {},
           "seed the random generator with N instead of the clock", true,
           [](const OptionValue& v, CommandLine& c) { c.machine.random_seed = v.number; }},
    Option{"data", "FILE", ValueKind::kText, 0, 0, {},
           "read the media from FILE instead of the program's own file", true,
           [](const OptionValue& v, CommandLine& c) { c.machine.data_path = v.text; }},
    Option{"no-sound", "", ValueKind::kNone, 0, 0, {}, "run without the synthesiser", true,
           [](const OptionValue&, CommandLine& c) { c.machine.sound = false; }},
    Option{"opl", "nuked|dosbox|mame", ValueKind::kChoice, 0, 0, kCoreNames,
           "the synthesiser's emulation", true,
           [](const OptionValue& v, CommandLine& c) { c.machine.opl_core = kCores[v.number]; },
           [] { return std::string(OplCoreName(pc::kDefaultOplCore)); }},
    Option{"rate", "N", ValueKind::kWholeNumber, 8000, 192000, {},
           "the sound's sample rate in Hz, 8000 to 192000", true,
           [](const OptionValue& v, CommandLine& c) { c.machine.sound_rate_hz = v.number; },
           [] { return std::to_string(pc::kDefaultSoundRateHz); }},
    Option{"volume", "PERCENT", ValueKind::kWholeNumber, 0, pc::kMaxVolumePercent, {},
           "the sound's volume, 0 to 400, for every output", true,
           [](const OptionValue& v, CommandLine& c) { c.machine.volume_percent = v.number; },
           [] { return std::to_string(pc::kDefaultVolumePercent); }},
    Option{"wav", "FILE", ValueKind::kText, 0, 0, {}, "record the sound as a WAV file", false,
           [](const OptionValue& v, CommandLine& c) { c.wav_path = v.text; }},
    Option{"opl-log", "FILE", ValueKind::kText, 0, 0, {},
           "record every OPL2 register write as FILE.dro or FILE.vgm", false,
           [](const OptionValue& v, CommandLine& c) { c.opl_log_path = v.text; }},
    Option{"video", "FILE", ValueKind::kText, 0, 0, {},
           "headless: record the show with its sound as a video (ffmpeg)", false,
           [](const OptionValue& v, CommandLine& c) { c.video_path = v.text; }},
    Option{"video-quality", "Q", ValueKind::kVideoQuality, 0, capture::kMostVideoCrf, {},
           "lossless (an exact .mkv), or x264's CRF 0 to 51", false, SetVideoQuality,
           [] { return std::to_string(pc::kDefaultVideoCrf); }},
    Option{"frame-digests", "FILE", ValueKind::kText, 0, 0, {},
           "write a SHA-256 of every frame and its palette to FILE", false,
           [](const OptionValue& v, CommandLine& c) { c.frame_digests_path = v.text; }},
    Option{"scale", "N", ValueKind::kWholeNumber, 1, 16, {},
           "window: pixels per VGA pixel, 1 to 16 (largest that fits)", false,
           [](const OptionValue& v, CommandLine& c) { c.window.scale = static_cast<int>(v.number); }},
    Option{"no-aspect", "", ValueKind::kNone, 0, 0, {},
           "window: square pixels instead of the 4:3 picture", false,
           [](const OptionValue&, CommandLine& c) { c.window.square_pixels = true; }},
    Option{"fullscreen", "", ValueKind::kNone, 0, 0, {}, "window: start in full screen", false,
           [](const OptionValue&, CommandLine& c) { c.window.fullscreen = true; }},
};
// clang-format on

// The value's checks by kind; false with `why` when it fails them.
bool CheckValue(const Option& option, std::string_view text, OptionValue& value, std::string& why) {
  // Key scripts have to be taken out first: they parse into value.keys rather than a number, and
  // CheckPlainValue accepts kKeys without looking at the text, which would leave an empty script
  // for the setter.
  if (option.kind == ValueKind::kKeys) return frontends::ParseKeyScript(text, value.keys, why);
  return CheckPlainValue(option.kind, option.low, option.high, option.choices, text, value.number,
                         why);
}

}  // namespace

// The span views the static table, so it and pointers to its rows stay valid for the whole run.
std::span<const Option> Options() {
  return kOptions;
}

// Looks the name up by the core's place in kCores, the reverse of what the --opl setter does:
// kDosBox is at 1, which gives "dosbox".
std::string_view OplCoreName(pc::OplCore core) {
  for (size_t i = 0; i < kCores.size(); ++i) {
    if (kCores[i] == core) return kCoreNames[i];
  }
  // A core that has no entry in kCores is shown under the first name, so the result is never
  // empty.
  return kCoreNames[0];
}

// Matches the bare name exactly: "rate" finds its row, "--rate" and "rat" give null.
const Option* FindOption(std::string_view name) {
  // The loop variable must stay a reference, since its address is returned and has to point into
  // the table, not at a copy that ends with the loop.
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Checking comes before applying, so a refused value leaves command_line as it was. For the rate
// row, "44100" lies within 8000 to 192000 and is stored as the number 44100, while "7000" returns
// false with "needs a whole number from 8000 to 192000" in `why`.
bool ApplyOption(const Option& option, std::string_view text, CommandLine& command_line,
                 std::string& why) {
  OptionValue value;
  // Setters of text options read this view, and it is set even for kinds that also yield a number,
  // because SetVideoQuality needs both.
  value.text = text;
  if (!CheckValue(option, text, value, why)) return false;
  option.apply(value, command_line);
  return true;
}

}  // namespace app
