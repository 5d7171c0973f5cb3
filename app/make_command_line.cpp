#include "app/make_command_line.h"

#include <array>
#include <charconv>

namespace app {

namespace {

using Apply = bool (*)(std::string_view value, MakeCommandLine& command_line, std::string& error);

struct Option {
  std::string_view name;
  // Empty for an option that takes no value.
  std::string_view value_name;
  std::string_view help;
  Apply apply;
};

bool SetPath(std::string_view value, std::string& path, std::string& error) {
  path = value;
  if (!value.empty()) return true;
  error = "needs a non-empty value";
  return false;
}

template <size_t Picture>
bool SetPicture(std::string_view v, MakeCommandLine& c, std::string& e) {
  return SetPath(v, c.sources.pictures[Picture], e);
}

constexpr std::array kOptions{
    Option{"--help", "", "print this help and exit",
           [](std::string_view, MakeCommandLine& c, std::string&) { return c.show_help = true; }},
    Option{
        "--version", "", "print the version and exit",
        [](std::string_view, MakeCommandLine& c, std::string&) { return c.show_version = true; }},
    Option{"--title", "IMG", "the title picture, on the spinning plate (PNG or JPEG)",
           SetPicture<0>},
    Option{"--wave1", "IMG", "the first wave picture (shown in the second's palette)",
           SetPicture<1>},
    Option{"--wave2", "IMG", "the second wave picture", SetPicture<2>},
    Option{"--ribbon", "IMG", "the ribbon picture (its top 141 rows show)", SetPicture<3>},
    Option{"--song", "FILE", "the song: the notation (.txt) or a MIDI file (.mid)",
           [](std::string_view v, MakeCommandLine& c, std::string& e) {
             return SetPath(v, c.sources.song, e);
           }},
    Option{"--credits", "FILE", "the credits page, in the credits text format",
           [](std::string_view v, MakeCommandLine& c, std::string& e) {
             return SetPath(v, c.sources.credits, e);
           }},
    Option{"--fit", "contain|cover|stretch",
           "how pictures fill the 4:3 screen: all of it in black bars, cut to fill it, or "
           "pulled to its shape (contain)",
           [](std::string_view v, MakeCommandLine& c, std::string& e) {
             if (tools::ParseFitMode(v, c.sources.fit)) return true;
             e = "needs contain, cover or stretch";
             return false;
           }},
    Option{"--colours", "N", "colours besides black, 2 to 253 (253)",
           [](std::string_view v, MakeCommandLine& c, std::string& e) {
             int colours = 0;
             const auto [end, failed] = std::from_chars(v.data(), v.data() + v.size(), colours);
             if (failed == std::errc{} && end == v.data() + v.size() && colours >= 2 &&
                 colours <= tools::kMostColours) {
               c.sources.reduction.colours = colours;
               return true;
             }
             e = "needs a whole number from 2 to 253";
             return false;
           }},
    Option{"--dither", "PERCENT", "dithering, 0 (none) to 100 (full) (0)",
           [](std::string_view v, MakeCommandLine& c, std::string& e) {
             int level = 0;
             const auto [end, failed] = std::from_chars(v.data(), v.data() + v.size(), level);
             if (failed == std::errc{} && end == v.data() + v.size() && level >= 0 &&
                 level <= 100) {
               c.sources.reduction.dither = static_cast<float>(level) / 100;
               return true;
             }
             e = "needs a whole number from 0 to 100";
             return false;
           }},
    Option{"-o", "STREAM", "write the show as a media stream, for vgashow --data",
           [](std::string_view v, MakeCommandLine& c, std::string& e) {
             return SetPath(v, c.stream_path, e);
           }},
    Option{"--program", "FILE", "write the show as one program that plays it",
           [](std::string_view v, MakeCommandLine& c, std::string& e) {
             return SetPath(v, c.program_path, e);
           }},
    Option{"--page", "DIR", "write the show as a web page folder",
           [](std::string_view v, MakeCommandLine& c, std::string& e) {
             return SetPath(v, c.page_directory, e);
           }},
    Option{"--preview", "DIR", "write each picture as the show displays it, and a contact sheet",
           [](std::string_view v, MakeCommandLine& c, std::string& e) {
             return SetPath(v, c.preview_directory, e);
           }},
    Option{"--overwrite", "", "replace outputs that exist already",
           [](std::string_view, MakeCommandLine& c, std::string&) { return c.overwrite = true; }},
};

const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions)
    if (option.name == name) return &option;
  return nullptr;
}

}  // namespace

bool ParseMakeCommandLine(std::span<const std::string_view> arguments,
                          MakeCommandLine& command_line, std::string& error) {
  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    const size_t equals = argument.starts_with("--") ? argument.find('=') : std::string_view::npos;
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
      if (value.starts_with("-") && FindOption(value.substr(0, value.find('=')))) {
        error = std::string(name) + " needs a value " + std::string(option->value_name) +
                " before " + std::string(value);
        return false;
      }
    } else {
      error = std::string(name) + " needs a value " + std::string(option->value_name);
      return false;
    }
    std::string why;
    if (!option->apply(value, command_line, why)) {
      error = std::string(name) + " " + std::string(value) + ": " + why;
      return false;
    }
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
constexpr size_t kHelpColumn = 27, kWidth = 79;

std::string OptionLines(const Option& option) {
  std::string line = "  " + std::string(option.name);
  if (!option.value_name.empty()) line += " " + std::string(option.value_name);
  std::string text;
  line += std::string(line.size() + 2 <= kHelpColumn ? kHelpColumn - line.size() : 2, ' ');
  std::string_view help = option.help;
  while (!help.empty()) {
    const size_t room = kWidth - line.size();
    size_t cut = help.size() <= room ? help.size() : help.rfind(' ', room);
    if (cut == std::string_view::npos || cut == 0) cut = std::min(help.size(), room);
    text += line + std::string(help.substr(0, cut)) + "\n";
    help.remove_prefix(std::min(help.size(), cut + 1));
    line = std::string(kHelpColumn, ' ');
  }
  return text;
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
