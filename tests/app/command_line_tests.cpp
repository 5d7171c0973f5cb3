/*
 * Checks the program's command line and the key script its --keys option takes: what each setting
 * becomes, and how bad input is refused. Most tests parse a list of arguments through Parse and
 * compare the fields of the resulting CommandLine. The KeyScript tests call the script's parser
 * directly, so its messages are seen before the command line adds the option's name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "frontends/key_script.h"

namespace {

using app::CommandLine;

bool Parse(std::vector<std::string_view> arguments, CommandLine& command_line, std::string& error) {
  return app::ParseCommandLine(arguments, command_line, error);
}

TEST(CommandLine, NoArgumentsRunTheShowInAWindowWithTheDefaults) {
  CommandLine command_line;
  std::string error;
  ASSERT_TRUE(Parse({}, command_line, error));
  EXPECT_FALSE(command_line.headless);
  EXPECT_EQ(command_line.run_options.frames_per_second, 35u);
  EXPECT_TRUE(command_line.machine.sound);
  EXPECT_EQ(command_line.machine.opl_core, pc::OplCore::kNuked);
  EXPECT_FALSE(command_line.machine.random_seed);
  EXPECT_TRUE(command_line.frames_directory.empty());
}

TEST(CommandLine, EveryOptionReachesItsSetting) {
  CommandLine c;
  std::string error;
  // Mixes values joined by '=' with separate ones. The seed is the largest 32-bit number, one
  // below the value refused further down, and an --fps of 0 is accepted rather than taken as
  // missing.
  ASSERT_TRUE(Parse({"--headless", "--fps", "0", "--keys=5:esc,wait:a", "--text-dump", "t.txt",
                     "--frames", "out", "--seed=4294967295", "--data", "media.bin", "--opl", "mame",
                     "--rate", "44100", "--wav", "s.wav"},
                    c, error))
      << error;
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.run_options.frames_per_second, 0u);
  // ASSERT, not EXPECT: the next lines index the list, and going on after a wrong size could read
  // past its end.
  ASSERT_EQ(c.run_options.keys.at_frames.size(), 1u);
  EXPECT_EQ(c.run_options.keys.at_frames[0].frame, 5u);
  EXPECT_EQ(c.run_options.keys.at_frames[0].key.character, 27);
  ASSERT_EQ(c.run_options.keys.at_waits.size(), 1u);
  EXPECT_EQ(c.run_options.keys.at_waits[0].character, 'a');
  EXPECT_EQ(c.text_dump_path, "t.txt");
  EXPECT_EQ(c.frames_directory, "out");
  EXPECT_EQ(c.machine.random_seed, 4294967295u);
  EXPECT_EQ(c.machine.data_path, "media.bin");
  EXPECT_EQ(c.machine.opl_core, pc::OplCore::kMame);
  EXPECT_EQ(c.machine.sound_rate_hz, 44100u);
  EXPECT_EQ(c.wav_path, "s.wav");
}

TEST(CommandLine, WindowOptionsReachTheirSettings) {
  CommandLine c;
  std::string error;
  ASSERT_TRUE(
      Parse({"--no-sound", "--scale", "3", "--no-aspect", "--fullscreen", "--overwrite"}, c, error))
      << error;
  EXPECT_FALSE(c.machine.sound);
  EXPECT_EQ(c.window.scale, 3);
  // --no-aspect is a negative option that sets a positive field, while --no-sound clears one.
  EXPECT_TRUE(c.window.square_pixels);
  EXPECT_TRUE(c.window.fullscreen);
  EXPECT_TRUE(c.overwrite);
}

TEST(CommandLine, HelpAndVersionAreFlags) {
  CommandLine c;
  std::string error;
  // Neither flag ends the parsing: --help is still seen after --version.
  ASSERT_TRUE(Parse({"--version", "--help"}, c, error));
  EXPECT_TRUE(c.show_help);
  EXPECT_TRUE(c.show_version);
  EXPECT_NE(app::UsageText().find("--keys SPEC"), std::string::npos);
  EXPECT_NE(app::UsageText().find("share/vgashow/stream.bin"), std::string::npos);
}

// The man page and the completion read the options' lines: every help text starts in one
// column, and no line runs past 79 columns.
TEST(CommandLine, HelpListsEveryOptionInOneColumn) {
  const std::string usage = app::UsageText();
  size_t column = 0;
  size_t start = 0;
  while (start < usage.size()) {
    const size_t end = usage.find('\n', start);
    const std::string line = usage.substr(start, end - start);
    start = end + 1;
    EXPECT_LE(line.size(), 79u) << line;
    // Lines that open with two spaces and "--" are taken as options. The one --data line named
    // here is left out of the column test, but its width has already been checked above.
    if (!line.starts_with("  --") || line.starts_with("  --data FILE       the file")) continue;
    // Starting at 4 skips the indent and the dashes. The first double space ends the option's
    // spelling, since a single one only parts it from its value: in "  --fps N" with four spaces
    // after it, the gap is found at 9 and the help at 13.
    const size_t help = line.find_first_not_of(' ', line.find("  ", 4));
    // The first option line sets the column for the rest; 0 can stand for "not yet set" because
    // help never starts there.
    if (column == 0) column = help;
    EXPECT_EQ(help, column) << line;
  }
  // Without this the test would pass on a usage text in which no line was taken for an option.
  EXPECT_GT(column, 0u);
  for (const char* option : {"--frame-digests FILE", "--video-quality Q", "--opl nuked|dosbox|mame",
                             "--volume PERCENT"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

TEST(CommandLine, AnUnknownOptionOrABadValueIsOneLineNamingIt) {
  // `named` is text the error must contain at some place, not the whole message, so a short entry
  // checks only that the option or word is named.
  struct Case {
    std::vector<std::string_view> arguments;
    const char* named;
  };
  // Several cases sit just outside a limit: 4294967296 is one past the largest seed, and 401 one
  // past the loudest volume. "--fps=35x" shows that digits followed by other text are not a
  // number. The last case repeats --fps with the same value, which is refused all the same.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"-h"}, "-h"},
      {{"show"}, "show"},
      {{"--fps"}, "--fps"},
      {{"--fps", "fast"}, "--fps"},
      {{"--fps", "-1"}, "--fps"},
      {{"--fps=35x"}, "--fps"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--opl", "ymf262"}, "--opl"},
      {{"--rate", "100"}, "--rate"},
      {{"--scale", "0"}, "--scale"},
      {{"--headless=yes"}, "--headless"},
      {{"--frames="}, "--frames"},
      {{"--keys", "5:escape"}, "--keys 5:escape: \"escape\" is not a key"},
      {{"--volume", "401"}, "--volume 401: needs a whole number from 0 to 400"},
      // A second value would silently take the first one's place.
      {{"--wav", "a.wav", "--wav=b.wav"}, "--wav is given twice (a.wav and b.wav); give it once"},
      {{"--headless", "--fps", "1", "--fps", "1"}, "--fps is given twice"},
  };
  for (const auto& c : cases) {
    CommandLine command_line;
    std::string error;
    EXPECT_FALSE(Parse(c.arguments, command_line, error)) << c.named;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(KeyScript, FrameKeysAndWaitAnswersKeepTheirOrder) {
  frontends::KeyScript script;
  std::string error;
  // Frame keys and wait answers go into separate lists, each in the order written: the frames stay
  // 10, 3, 10 and are not sorted, and both entries for frame 10 are kept.
  ASSERT_TRUE(frontends::ParseKeyScript("10:esc,wait:space,3:up,10:a,wait:f12", script, error));
  ASSERT_EQ(script.at_frames.size(), 3u);
  EXPECT_EQ(script.at_frames[0].frame, 10u);
  EXPECT_EQ(script.at_frames[1].frame, 3u);
  EXPECT_EQ(script.at_frames[1].key.scan_code, 0x48);
  EXPECT_EQ(script.at_frames[2].key.character, 'a');
  ASSERT_EQ(script.at_waits.size(), 2u);
  EXPECT_EQ(script.at_waits[0].character, ' ');
  EXPECT_EQ(script.at_waits[1].scan_code, 0x86);

  // The script still holds the entries from above, so this also shows that parsing replaces what
  // was there instead of adding to it. An empty text is a valid script with no keys.
  EXPECT_TRUE(frontends::ParseKeyScript("", script, error));
  EXPECT_TRUE(script.at_frames.empty() && script.at_waits.empty());
}

TEST(KeyScript, BadEntriesAreNamed) {
  // Frame 0 is refused along with signs, fractions and letters, so the first frame a key can name
  // is 1. A trailing or doubled comma leaves an empty entry, which is an error and is not skipped.
  for (const char* text : {"esc", "x:esc", "0:esc", "10:escape", "10:", ":esc", "10:esc,",
                           "10:esc,,wait:a", "wait:", "1.5:a", "-3:a"}) {
    frontends::KeyScript script;
    std::string error;
    EXPECT_FALSE(frontends::ParseKeyScript(text, script, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(error.find("--"), std::string::npos) << "the caller names the option: " << error;
  }
}

}  // namespace
