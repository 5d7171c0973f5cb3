/*
 * Parses the options that choose a show's pictures, song, credits and outputs, and builds the
 * matching help text. One table, kOptions, drives both: each row holds an option's kind, limits,
 * help and the function that stores its value. ParseMakeCommandLine runs the rows through
 * ApplyOption, then checks what depends on several options at once: the show name, that some
 * output was asked for, and the MIDI choices. The MIDI options are stored as plain text during the
 * first step and turned into numbers by ReadMidiChoices in the last.
 */
#include "app/make_command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/help_text.h"
#include "app/option_value.h"
#include "runtime/show_name.h"

namespace app {

namespace {

using Option = OptionRow<MakeCommandLine>;

// Index i here and in kFitModes must mean the same fit, because --fit uses the checked value's
// number as an index into kFitModes. A new fit goes into both arrays at the same place.
constexpr std::array<std::string_view, 3> kFitNames{"contain", "cover", "stretch"};
constexpr std::array<tools::FitMode, 3> kFitModes{tools::FitMode::kContain, tools::FitMode::kCover,
                                                  tools::FitMode::kStretch};

// The way back from mode to name, used to show the default fit in the help. A mode missing from
// the table gives the first name, contain.
std::string_view FitName(tools::FitMode mode) {
  for (size_t i = 0; i < kFitModes.size(); ++i) {
    if (kFitModes[i] == mode) return kFitNames[i];
  }
  return kFitNames[0];
}

// The picture's index is fixed at compile time, so each table row can name a ready function: 0 is
// the title, 1 and 2 the waves, 3 the ribbon. Those indices are places in sources.pictures and
// must keep that order.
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
    Option{"channels", "LIST", ValueKind::kText, 0, 0, {},
           "a MIDI song's channels to play, as 1,2,10",
           [](const OptionValue& v, MakeCommandLine& c) { c.midi_channels = v.text; },
           [] { return std::string("the 9 with the most notes"); }},
    Option{"transpose", "N", ValueKind::kText, 0, 0, {},
           "moves a MIDI song's notes N semitones, -48 to 48, the drums kept",
           [](const OptionValue& v, MakeCommandLine& c) { c.midi_transpose = v.text; },
           [] { return std::to_string(tools::MidiChoices{}.transpose); }},
    Option{"start", "SECONDS", ValueKind::kText, 0, 0, {},
           "begins a MIDI song that far into it",
           [](const OptionValue& v, MakeCommandLine& c) { c.midi_start = v.text; },
           [] { return std::to_string(std::lround(tools::MidiChoices{}.start)); }},
    Option{"song-out", "FILE.txt", ValueKind::kText, 0, 0, {},
           "write the song as made in the song notation, to edit and give again as --song",
           [](const OptionValue& v, MakeCommandLine& c) { c.song_out_path = v.text; }},
    Option{"credits", "FILE", ValueKind::kText, 0, 0, {},
           "the credits page, in the credits text format",
           [](const OptionValue& v, MakeCommandLine& c) { c.sources.credits = v.text; }},
    Option{"name", "NAME", ValueKind::kText, 0, 0, {},
           "the show's name, in place of vgashow's: the window's and the page's title, About, "
           "and the program's and the one-file page's file names",
           [](const OptionValue& v, MakeCommandLine& c) { c.sources.name = v.text; }},
    Option{"fit", "contain|cover|stretch", ValueKind::kChoice, 0, 0, kFitNames,
           "how pictures fill the 4:3 screen: all of it in black bars, cut to fill it, or "
           "pulled to its shape",
           [](const OptionValue& v, MakeCommandLine& c) { c.sources.fit = kFitModes[v.number]; },
           [] { return std::string(FitName(tools::ShowSources{}.fit)); }},
    Option{"colours", "N", ValueKind::kWholeNumber, 2, tools::kMostColours, {},
           "colours besides black, 2 to 253",
           [](const OptionValue& v, MakeCommandLine& c) {
             // The row's limits, 2 to kMostColours, were checked by ApplyOption before this runs,
             // so the number is small enough for the cast.
             c.sources.reduction.colours = static_cast<int>(v.number);
           },
           [] { return std::to_string(tools::ShowSources{}.reduction.colours); }},
    Option{"dither", "PERCENT", ValueKind::kWholeNumber, 0, 100, {},
           "dithering, 0 (none) to 100 (full)",
           [](const OptionValue& v, MakeCommandLine& c) {
             // The option is a percentage and the setting a fraction: 35 is stored as 0.35, and
             // the row's limits keep the result between 0 and 1.
             c.sources.reduction.dither = static_cast<float>(v.number) / 100;
           },
           [] {
             // Turns the default fraction back into a percentage. Rounding matters twice: a float
             // product may land just beside the whole number, and to_string of a float would print
             // six decimals.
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
  // The text is kept beside the number, as text rows read v.text while the number and choice rows
  // read v.number.
  OptionValue value;
  value.text = text;
  // Fills value.number as well as checking it. On failure the row's function is not run, so the
  // bad value leaves the command line as it was.
  if (!CheckPlainValue(option.kind, option.low, option.high, option.choices, text, value.number,
                       why)) {
    return false;
  }
  option.apply(value, command_line);
  return true;
}

// "1,2,10": channels 1 to 16, each once.
bool ReadChannelList(std::string_view text, std::vector<int>& channels) {
  // Starts from an empty list, so the channels named replace those already there. After a refusal
  // the list may hold the items read before the bad one; the caller gives up then.
  channels.clear();
  while (true) {
    const size_t comma = text.find(',');
    // Without a comma, find gives npos and substr takes all that is left, which is the last item.
    const std::string_view item = text.substr(0, comma);
    // The two-digit limit and the digits-only test mean that stoi below cannot throw. An empty
    // item, as in "1,,2", is refused here too.
    if (item.empty() || item.size() > 2 ||
        !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    const int channel = std::stoi(std::string(item));
    // Compares numbers and not spellings, so "1,01" is refused as a repeat while "01" alone is
    // channel 1.
    if (channel < 1 || channel > 16 ||
        std::find(channels.begin(), channels.end(), channel) != channels.end())
      return false;
    channels.push_back(channel);
    if (comma == std::string_view::npos) return true;
    // A trailing comma leaves empty text, which the next round refuses as an empty item: "1,2,"
    // fails.
    text.remove_prefix(comma + 1);
  }
}

// A decimal number, whole or with a fraction, with a sign where `signed_value`.
bool ReadNumber(const std::string& text, bool signed_value, double& value) {
  // `at` steps over a leading minus. Where no sign is allowed it stays 0, and the loop then
  // refuses the minus as a character that is neither digit nor point.
  size_t digits = 0, at = signed_value && !text.empty() && text[0] == '-' ? 1 : 0;
  bool point = false;
  for (size_t i = at; i < text.size(); ++i) {
    if (text[i] == '.' && !point) {
      point = true;
    } else if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else {
      return false;
    }
  }
  // Digits on both sides of the point count together, so ".5" and "5." pass while "", "-" and "."
  // fail. With at most nine digits and no exponent let through, stod below has a number to read
  // and cannot overflow.
  if (!digits || digits > 9) return false;
  value = std::stod(text);
  return true;
}

// Turns the stored texts into sources.midi. An empty text counts as not given and leaves the
// default in place. The first bad value ends it with a message that repeats what was typed.
bool ReadMidiChoices(MakeCommandLine& c, std::string& error) {
  tools::MidiChoices& midi = c.sources.midi;
  if (!c.midi_channels.empty() && !ReadChannelList(c.midi_channels, midi.channels)) {
    error = "--channels " + c.midi_channels + ": needs channels 1 to 16, each once, as 1,2,10";
    return false;
  }
  double value = 0;
  if (!c.midi_transpose.empty()) {
    // ReadNumber comes first because the comparisons after it need the value it sets. Comparing
    // with floor tests for wholeness: "2.0" passes as 2, while "2.5" has a floor of 2 and is
    // refused. Both ends, -48 and 48, are allowed.
    if (!ReadNumber(c.midi_transpose, true, value) || value != std::floor(value) || value < -48 ||
        value > 48) {
      error = "--transpose " + c.midi_transpose + ": needs a whole number of semitones, -48 to 48";
      return false;
    }
    midi.transpose = static_cast<int>(value);
  }
  if (!c.midi_start.empty()) {
    // No sign is accepted, so the value cannot be negative and just the upper end needs a test;
    // 86400 itself passes.
    if (!ReadNumber(c.midi_start, false, value) || value > 86400) {
      error = "--start " + c.midi_start + ": needs seconds, as 12 or 12.5";
      return false;
    }
    midi.start = value;
  }
  // Looks at whether the options were given, not at their values: --transpose 0 changes nothing in
  // the song but still needs --song.
  const bool chosen =
      !c.midi_channels.empty() || !c.midi_transpose.empty() || !c.midi_start.empty();
  if ((chosen || !c.song_out_path.empty()) && c.sources.song.empty()) {
    // When MIDI options and --song-out are both given without a song, the message names the MIDI
    // options.
    error = std::string(chosen ? "--channels, --transpose and --start" : "--song-out") +
            " need a song given with --song";
    return false;
  }
  return true;
}

}  // namespace

bool ParseMakeCommandLine(std::span<const std::string_view> arguments,
                          MakeCommandLine& command_line, std::string& error) {
  // This step checks each value against its own row. What depends on other options waits until all
  // of them are read, so --transpose may come before --song.
  if (!ParseArguments(arguments, std::span<const Option>(kOptions), ApplyOption, command_line,
                      error)) {
    return false;
  }
  const MakeCommandLine& c = command_line;
  // The name is not echoed: it may hold what a terminal would act on.
  if (!c.sources.name.empty()) {
    // An empty result means the name is acceptable; otherwise it is the reason, put after the
    // option's name. This is checked even when --help or --version was given.
    const std::string why = runtime::CheckShowName(c.sources.name);
    if (!why.empty()) {
      error = "--name: " + why;
      return false;
    }
  }
  // Any one of the five outputs is enough, --preview or --song-out alone included. --help and
  // --version need none, as they ask for text and not for a show.
  if (!c.show_help && !c.show_version && c.stream_path.empty() && c.program_path.empty() &&
      c.page_directory.empty() && c.preview_directory.empty() && c.song_out_path.empty()) {
    error =
        "nothing to write: give -o STREAM, --program FILE, --page DIR, --preview DIR or "
        "--song-out FILE.txt";
    return false;
  }
  // With --help or --version the MIDI texts are not read at all, so a bad --transpose beside
  // --help does not stop the help. Otherwise the MIDI check decides the result and sets the error.
  return c.show_help || c.show_version || ReadMidiChoices(command_line, error);
}

namespace {

// "  --name VALUE" then its help from column kHelpColumn, wrapped within 79 columns.
constexpr size_t kHelpColumn = 27;

// Unlike a column sized to the widest option, this one is fixed, so a long option pushes its own
// first help line to the right and the others stay where they are.
std::string OptionLines(const Option& option) {
  std::string line = "  " + option.Spelled();
  if (!option.value_name.empty()) line += " " + std::string(option.value_name);
  // Pads to column 27 but leaves at least two spaces. "  --name NAME" is 13 long and gets 14. "
  // --fit contain|cover|stretch" is 29 long, past the column, so it gets 2 and its help begins at
  // 31.
  line += std::string(line.size() + 2 <= kHelpColumn ? kHelpColumn - line.size() : 2, ' ');
  return WrappedHelp(option.FullHelp(), std::move(line), kHelpColumn);
}

}  // namespace

std::string MakeUsageText() {
  std::string text =
      "usage: vgashow-make [--title IMG] [--wave1 IMG] [--wave2 IMG] [--ribbon IMG]\n"
      "                    [--song FILE.txt|FILE.mid] [--credits FILE.txt] [--name NAME]\n"
      "                    [--channels LIST] [--transpose N] [--start SECONDS]\n"
      "                    (-o STREAM | --program FILE | --page DIR) [--preview DIR]\n"
      "                    [--song-out FILE.txt]\n"
      "                    [--overwrite]\n"
      "Makes a show of your own: your pictures, song and credits in place of vgashow's.\n\n";
  // The help lists the options in the order of the table's rows, so moving a row moves its line.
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
