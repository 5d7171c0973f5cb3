#include "app/make_command_line.h"

#include <array>
#include <cmath>
#include <string>

#include "app/help_text.h"
#include "app/option_value.h"

namespace app {

namespace {

using Option = OptionRow<MakeCommandLine>;

constexpr std::array<std::string_view, 3> kFitNames{"contain", "cover", "stretch"};
constexpr std::array<tools::FitMode, 3> kFitModes{tools::FitMode::kContain, tools::FitMode::kCover,
                                                  tools::FitMode::kStretch};

std::string_view FitName(tools::FitMode mode) {
  for (size_t i = 0; i < kFitModes.size(); ++i) {
    if (kFitModes[i] == mode) return kFitNames[i];
  }
  return kFitNames[0];
}

template <size_t Picture>
void SetPicture(const OptionValue& v, MakeCommandLine& c) {
  c.sources.pictures[Picture] = v.text;
}

// clang-format off
constexpr std::array kOptions{
    Option{"help", "", ValueKind::kNone, 0, 0, {}, "print this help and exit",
           [](const OptionValue&, MakeCommandLine& c) { c.show_help = true; }},
    Option{"version", "", ValueKind::kNone, 0, 0, {}, "print the version and exit",
           [](const OptionValue&, MakeCommandLine& c) { c.show_version = true; }},
    Option{"title", "IMG", ValueKind::kText, 0, 0, {},
           "the title picture, on the spinning plate (PNG or JPEG)", SetPicture<0>},
    Option{"wave1", "IMG", ValueKind::kText, 0, 0, {},
           "the first wave picture (shown in the second's palette)", SetPicture<1>},
    Option{"wave2", "IMG", ValueKind::kText, 0, 0, {}, "the second wave picture", SetPicture<2>},
    Option{"ribbon", "IMG", ValueKind::kText, 0, 0, {},
           "the ribbon picture (its top 141 rows show)", SetPicture<3>},
    Option{"song", "FILE", ValueKind::kText, 0, 0, {},
           "the song: the notation (.txt) or a MIDI file (.mid)",
           [](const OptionValue& v, MakeCommandLine& c) { c.sources.song = v.text; }},
    Option{"credits", "FILE", ValueKind::kText, 0, 0, {},
           "the credits page, in the credits text format",
           [](const OptionValue& v, MakeCommandLine& c) { c.sources.credits = v.text; }},
    Option{"fit", "contain|cover|stretch", ValueKind::kChoice, 0, 0, kFitNames,
           "how pictures fill the 4:3 screen: all of it in black bars, cut to fill it, or "
           "pulled to its shape",
           [](const OptionValue& v, MakeCommandLine& c) { c.sources.fit = kFitModes[v.number]; },
           [] { return std::string(FitName(tools::ShowSources{}.fit)); }},
    Option{"colours", "N", ValueKind::kWholeNumber, 2, tools::kMostColours, {},
           "colours besides black, 2 to 253",
           [](const OptionValue& v, MakeCommandLine& c) {
             c.sources.reduction.colours = static_cast<int>(v.number);
           },
           [] { return std::to_string(tools::ShowSources{}.reduction.colours); }},
    Option{"dither", "PERCENT", ValueKind::kWholeNumber, 0, 100, {},
           "dithering, 0 (none) to 100 (full)",
           [](const OptionValue& v, MakeCommandLine& c) {
             c.sources.reduction.dither = static_cast<float>(v.number) / 100;
           },
           [] {
             return std::to_string(std::lround(tools::ShowSources{}.reduction.dither * 100));
           }},
    Option{"o", "STREAM", ValueKind::kText, 0, 0, {},
           "write the show as a media stream, for vgashow --data",
           [](const OptionValue& v, MakeCommandLine& c) { c.stream_path = v.text; }},
    Option{"program", "FILE", ValueKind::kText, 0, 0, {},
           "write the show as one program that plays it",
           [](const OptionValue& v, MakeCommandLine& c) { c.program_path = v.text; }},
    Option{"page", "DIR", ValueKind::kText, 0, 0, {}, "write the show as a web page folder",
           [](const OptionValue& v, MakeCommandLine& c) { c.page_directory = v.text; }},
    Option{"preview", "DIR", ValueKind::kText, 0, 0, {},
           "write each picture as the show displays it, and a contact sheet",
           [](const OptionValue& v, MakeCommandLine& c) { c.preview_directory = v.text; }},
    Option{"overwrite", "", ValueKind::kNone, 0, 0, {}, "replace outputs that exist already",
           [](const OptionValue&, MakeCommandLine& c) { c.overwrite = true; }},
};
// clang-format on

// Checks `text` against the option's kind; when it passes, applies it.
bool ApplyOption(const Option& option, std::string_view text, MakeCommandLine& command_line,
                 std::string& why) {
  OptionValue value;
  value.text = text;
  if (!CheckPlainValue(option.kind, option.low, option.high, option.choices, text, value.number,
                       why)) {
    return false;
  }
  option.apply(value, command_line);
  return true;
}

}  // namespace

bool ParseMakeCommandLine(std::span<const std::string_view> arguments,
                          MakeCommandLine& command_line, std::string& error) {
  if (!ParseArguments(arguments, std::span<const Option>(kOptions), ApplyOption, command_line,
                      error)) {
    return false;
  }
  const MakeCommandLine& c = command_line;
  if (!c.show_help && !c.show_version && c.stream_path.empty() && c.program_path.empty() &&
      c.page_directory.empty() && c.preview_directory.empty()) {
    error = "nothing to write: give -o STREAM, --program FILE, --page DIR or --preview DIR";
    return false;
  }
  return true;
}

namespace {

// "  --name VALUE" then its help from column kHelpColumn, wrapped within 79 columns.
constexpr size_t kHelpColumn = 27;

std::string OptionLines(const Option& option) {
  std::string line = "  " + option.Spelled();
  if (!option.value_name.empty()) line += " " + std::string(option.value_name);
  line += std::string(line.size() + 2 <= kHelpColumn ? kHelpColumn - line.size() : 2, ' ');
  return WrappedHelp(option.FullHelp(), std::move(line), kHelpColumn);
}

}  // namespace

std::string MakeUsageText() {
  std::string text =
      "usage: vgashow-make [--title IMG] [--wave1 IMG] [--wave2 IMG] [--ribbon IMG]\n"
      "                    [--song FILE.txt|FILE.mid] [--credits FILE.txt]\n"
      "                    (-o STREAM | --program FILE | --page DIR) [--preview DIR]\n"
      "                    [--overwrite]\n"
      "Makes a show of your own: your pictures, song and credits in place of vgashow's.\n\n";
  for (const Option& option : kOptions) text += OptionLines(option);
  text +=
      "\nWhatever is not given is taken from the built-in show. Pictures (PNG or JPEG, up\n"
      "to 64 million pixels) are fitted to the 320 x 200 screen as it is displayed (4:3),\n"
      "reduced to black and at most 253 colours, and packed to the sizes the show reads; a\n"
      "picture too detailed for its block is simplified, and a line says what was given\n"
      "up. The song notation and the credits text are described in vgashow-song(5).\n";
  return text;
}

}  // namespace app
