/*
 * Checks how the query part of a page's address becomes the same CommandLine that the native
 * program uses. A query is split into parameters, its escapes are decoded, and each value is
 * checked against its range or its list of words. A refusal leaves one line of error text and,
 * when asked for, a shorter query that the page can offer instead. Accepted options are also
 * turned into the JSON that the page reads.
 */
#include "app/page_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::CommandLine;
using app::ParsePageQuery;

// Parses a query that must be accepted. It uses EXPECT and not ASSERT because a function that
// returns a value cannot hold a fatal gtest assertion; after a failure the caller's own checks
// still run.
CommandLine Parsed(const std::string& query) {
  CommandLine options;
  std::string error;
  EXPECT_TRUE(ParsePageQuery(query, options, error)) << query << ": " << error;
  return options;
}

TEST(PageQuery, AnEmptyQueryKeepsTheNativeDefaults) {
  // The leading '?' is optional, and empty pieces between '&' signs are skipped, not refused as
  // unknown parameters.
  for (const std::string query : {"", "?", "?&&"}) {
    const CommandLine options = Parsed(query);
    EXPECT_FALSE(options.headless);
    EXPECT_TRUE(options.machine.sound);
    EXPECT_EQ(options.run_options.frames_per_second, 35u);
    EXPECT_EQ(options.machine.sound_rate_hz, 48000u);
    EXPECT_EQ(options.machine.volume_percent, 100u);
    EXPECT_EQ(options.machine.opl_core, pc::OplCore::kNuked);
    EXPECT_FALSE(options.machine.random_seed.has_value());
  }
}

TEST(PageQuery, TakesEachParameterOfTheCommandLineItMirrors) {
  // fps=0 is a legal value, the bottom of the range 0 to 100000, and must not be mistaken for "not
  // given", which would leave 35.
  const CommandLine options = Parsed(
      "?headless&no-sound&seed=7&fps=0&opl=mame&rate=44100&volume=50&keys=100:esc,wait:space");
  EXPECT_TRUE(options.headless);
  EXPECT_FALSE(options.machine.sound);
  EXPECT_EQ(options.machine.random_seed, 7u);
  EXPECT_EQ(options.run_options.frames_per_second, 0u);
  EXPECT_EQ(options.machine.opl_core, pc::OplCore::kMame);
  EXPECT_EQ(options.machine.sound_rate_hz, 44100u);
  EXPECT_EQ(options.machine.volume_percent, 50u);
  // The script splits by kind: "100:esc" goes to at_frames with frame 100 and character 27, while
  // "wait:space" goes to at_waits, which has no frame number.
  const auto& keys = options.run_options.keys;
  ASSERT_EQ(keys.at_frames.size(), 1u);
  EXPECT_EQ(keys.at_frames[0].frame, 100u);
  EXPECT_EQ(keys.at_frames[0].key.character, 27);
  ASSERT_EQ(keys.at_waits.size(), 1u);
  EXPECT_EQ(keys.at_waits[0].character, ' ');
}

// Browsers and people escape the key script's ':' and ',' in addresses.
TEST(PageQuery, DecodesPercentEscapes) {
  // %3A is ':', %2C is ',' and %62 is 'b', so the values read "1300:esc,wait:enter" and "dosbox".
  // Decoding has to come before the key script is split.
  const CommandLine options = Parsed("keys=1300%3Aesc%2Cwait%3Aenter&opl=dos%62ox");
  EXPECT_EQ(options.run_options.keys.at_frames.size(), 1u);
  EXPECT_EQ(options.run_options.keys.at_waits.size(), 1u);
  EXPECT_EQ(options.machine.opl_core, pc::OplCore::kDosBox);
  EXPECT_EQ(options.keys_text, "1300:esc,wait:enter");
  // Forms and some people write a space as '+'.
  EXPECT_EQ(Parsed("?data=my+show%2B1.bin").machine.data_path, "my show+1.bin");
}

// Errors speak the page's words: the parameter as the address has it, never an option.
TEST(PageQuery, RefusesWhatItCannotTakeWithOneLineNamingTheParameter) {
  struct BadQuery {
    std::string query;
    std::string error_begins;
  };
  // Numbers are tried just past their limits: 4294967296 is one more than 32 bits hold, 7999 and
  // 401 are one outside their ranges. Names are case-sensitive and are compared after decoding, so
  // "%68eadless" counts as a second "headless". Messages quote the decoded value: "dos+box" is
  // shown as "dos box".
  const std::vector<BadQuery> cases{
      {"?speed=3", "unknown page parameter \"speed\"; the page takes headless, fps, keys"},
      {"?Headless", "unknown page parameter \"Headless\""},
      {"?frames=out", "unknown page parameter \"frames\""},
      {"?seed", "seed: needs a whole number from 0 to 4294967295"},
      {"?seed=-1", "seed=-1: needs a whole number"},
      {"?seed=4294967296", "seed=4294967296: needs a whole number"},
      {"?fps=100001", "fps=100001: needs a whole number from 0 to 100000"},
      {"?rate=7999", "rate=7999: needs a whole number from 8000 to 192000"},
      {"?rate=48k", "rate=48k: needs a whole number"},
      {"?volume=401", "volume=401: needs a whole number from 0 to 400"},
      {"?opl=adlib", "opl=adlib: needs nuked, dosbox or mame"},
      {"?headless=1", "headless=1: takes no value"},
      {"?no-sound=yes", "no-sound=yes: takes no value"},
      {"?keys=zzz", "keys=zzz: \"zzz\" is not a key; keys are esc, space"},
      {"?keys=100:shift", "keys=100:shift: \"shift\" is not a key"},
      {"?keys=%zz", "the page's address has a broken %-escape"},
      {"?seed=7%", "the page's address has a broken %-escape"},
      {"?opl=dos+box", "opl=dos box: needs nuked, dosbox or mame"},
      {"?seed=1&seed=2", "the parameter \"seed\" is given twice; give it once"},
      {"?data=a.bin&headless&data=b.bin", "the parameter \"data\" is given twice"},
      {"?headless&%68eadless", "the parameter \"headless\" is given twice"},
  };
  for (const auto& bad : cases) {
    CommandLine options;
    std::string error;
    EXPECT_FALSE(ParsePageQuery(bad.query, options, error)) << bad.query;
    EXPECT_TRUE(error.starts_with(bad.error_begins)) << bad.query << ": " << error;
    // Two dashes would mean that the command line's spelling of an option had leaked into the
    // page's message.
    EXPECT_EQ(error.find("--"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(PageQuery, ItsUnknownParameterLineNamesEveryParameterThePageTakes) {
  CommandLine options;
  std::string error;
  EXPECT_FALSE(ParsePageQuery("?sede=7", options, error));
  for (const char* name :
       {"headless", "fps", "keys", "seed", "data", "no-sound", "opl", "rate", "volume"}) {
    // The space in front makes the name match only at the start of a word in the list.
    EXPECT_NE(error.find(std::string(" ") + name), std::string::npos) << name << ": " << error;
  }
}

// The link the page offers beside the line plays the show without the parameter at fault.
TEST(PageQuery, OffersTheQueryWithoutTheParameterAtFault) {
  // Only the parameter at fault goes: for a repeated one that is the later copy, so "seed=1"
  // stays. Empty pieces are dropped too. The result starts with '?' even if the query did not, and
  // is wholly empty when nothing remains.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"?seed=7&sede=1&fps=70", "?seed=7&fps=70"},
      {"?seed=1&fps=70&seed=2", "?seed=1&fps=70"},
      {"?opl=adlib", ""},
      {"?keys=%zz&&headless", "?headless"},
      {"data=gone.bin&volume=999", "?data=gone.bin"},
  };
  for (const auto& [query, without] : cases) {
    CommandLine options;
    std::string error;
    // Starts as a text no case expects, so that an empty result proves the parser wrote it.
    std::string offered = "unset";
    EXPECT_FALSE(ParsePageQuery(query, options, error, &offered)) << query;
    EXPECT_EQ(offered, without) << query;
    // The offered query has to parse by itself, which holds here because each case has a single
    // fault.
    CommandLine again;
    EXPECT_TRUE(ParsePageQuery(offered, again, error)) << offered << ": " << error;
  }
}

TEST(PageQuery, OptionsGoToThePageAsJson) {
  EXPECT_EQ(app::PageOptionsJson(Parsed("?headless&seed=7&keys=100:esc")),
            "{\"headless\":true,\"sound\":true,\"fps\":35,\"opl\":\"nuked\",\"rate\":48000,"
            "\"volume\":100,\"seed\":7,\"keys\":\"100:esc\"}");
  // "sound" is the opposite of the no-sound parameter, and a seed that was not given is null,
  // which keeps it apart from a seed of 0.
  EXPECT_EQ(app::PageOptionsJson(Parsed("?opl=dosbox&no-sound&volume=0")),
            "{\"headless\":false,\"sound\":false,\"fps\":35,\"opl\":\"dosbox\",\"rate\":48000,"
            "\"volume\":0,\"seed\":null,\"keys\":\"\"}");
}

}  // namespace
