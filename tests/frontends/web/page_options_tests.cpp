/*
 * Checks how a page's query string turns into PageOptions, and how those options are written as
 * JSON for the page. Queries that must be accepted go through Parsed, which reports the parser's
 * own message when ParsePageQuery returns false. Queries that must be refused call the parser
 * directly, because there the error text is what is examined. The JSON cases start from a parsed
 * query, so a parsing mistake can fail them too.
 */
#include "frontends/web/page_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using frontends::PageOptions;
using frontends::ParsePageQuery;

// A failed parse is reported with EXPECT_TRUE because the fatal ASSERT macros cannot be used in a
// function that returns a value. The caller's checks therefore still run, on whatever the parser
// left in the options.
PageOptions Parsed(const std::string& query) {
  PageOptions options;
  std::string error;
  EXPECT_TRUE(ParsePageQuery(query, options, error)) << query << ": " << error;
  return options;
}

TEST(PageQuery, AnEmptyQueryKeepsTheNativeDefaults) {
  // Empty parameters between ampersands are skipped, not refused as unknown names.
  for (const std::string query : {"", "?", "?&&"}) {
    const PageOptions options = Parsed(query);
    EXPECT_FALSE(options.headless);
    EXPECT_TRUE(options.sound);
    EXPECT_EQ(options.run.frames_per_second, 35u);
    EXPECT_EQ(options.rate_hz, 48000u);
    EXPECT_EQ(options.opl_core, pc::OplCore::kNuked);
    EXPECT_FALSE(options.seed.has_value());
  }
}

TEST(PageQuery, TakesEachParameterOfTheCommandLineItMirrors) {
  const PageOptions options =
      Parsed("?headless&no-sound&seed=7&fps=0&opl=mame&rate=44100&keys=100:esc,wait:space");
  EXPECT_TRUE(options.headless);
  EXPECT_FALSE(options.sound);
  // An optional without a value compares unequal to 7, so this also proves that the seed was set.
  EXPECT_EQ(options.seed, 7u);
  EXPECT_EQ(options.run.frames_per_second, 0u);
  EXPECT_EQ(options.opl_core, pc::OplCore::kMame);
  EXPECT_EQ(options.rate_hz, 44100u);
  // A number before the colon puts the key in at_frames, the word wait puts it in at_waits.
  ASSERT_EQ(options.run.keys.at_frames.size(), 1u);
  EXPECT_EQ(options.run.keys.at_frames[0].frame, 100u);
  // 27 is the ASCII code of Escape.
  EXPECT_EQ(options.run.keys.at_frames[0].key.character, 27);
  ASSERT_EQ(options.run.keys.at_waits.size(), 1u);
  EXPECT_EQ(options.run.keys.at_waits[0].character, ' ');
}

// Browsers and people escape the key script's ':' and ',' in addresses.
TEST(PageQuery, DecodesPercentEscapes) {
  // The leading question mark may be left out. %3A is a colon, %2C a comma and %62 the letter b,
  // so dos%62ox reads as dosbox.
  const PageOptions options = Parsed("keys=1300%3Aesc%2Cwait%3Aenter&opl=dos%62ox");
  EXPECT_EQ(options.run.keys.at_frames.size(), 1u);
  EXPECT_EQ(options.run.keys.at_waits.size(), 1u);
  EXPECT_EQ(options.opl_core, pc::OplCore::kDosBox);
  EXPECT_EQ(options.keys_text, "1300:esc,wait:enter");
}

struct BadQuery {
  std::string query;
  std::string named_in_error;
};

TEST(PageQuery, RefusesWhatItCannotTakeWithOneLineNamingIt) {
  // The numbers sit just outside their ranges: 4294967296 is 2^32, one more than 32 unsigned bits
  // hold, and 7999 is one below the lowest rate. Headless with a capital shows that names are
  // case-sensitive.
  const std::vector<BadQuery> cases{
      {"?speed=3", "unknown page parameter \"speed\""},
      {"?Headless", "unknown page parameter \"Headless\""},
      {"?seed", "seed needs a whole number"},
      {"?seed=-1", "seed needs a whole number"},
      {"?seed=4294967296", "seed needs a whole number"},
      {"?fps=100001", "fps needs a whole number from 0 to 100000"},
      {"?rate=7999", "rate needs a whole number from 8000 to 192000"},
      {"?rate=48k", "rate needs a whole number"},
      {"?opl=adlib", "opl needs nuked, dosbox or mame"},
      {"?headless=1", "headless takes no value"},
      {"?no-sound=yes", "no-sound takes no value"},
      {"?keys=100:shift", "keys"},
      {"?keys=%zz", "broken %-escape"},
      {"?seed=7%", "broken %-escape"},
  };
  for (const auto& bad : cases) {
    PageOptions options;
    std::string error;
    EXPECT_FALSE(ParsePageQuery(bad.query, options, error)) << bad.query;
    // The expected text may be just a part of the message, so "keys" alone is enough for a bad key
    // script.
    EXPECT_NE(error.find(bad.named_in_error), std::string::npos) << bad.query << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// The seed becomes null when none was given, and the key script is passed on as text, not as
// parsed keys.
TEST(PageQuery, OptionsGoToThePageAsJson) {
  EXPECT_EQ(frontends::PageOptionsJson(Parsed("?headless&seed=7&keys=100:esc")),
            "{\"headless\":true,\"sound\":true,\"fps\":35,\"opl\":\"nuked\",\"rate\":48000,"
            "\"seed\":7,\"keys\":\"100:esc\"}");
  EXPECT_EQ(frontends::PageOptionsJson(Parsed("?opl=dosbox&no-sound")),
            "{\"headless\":false,\"sound\":false,\"fps\":35,\"opl\":\"dosbox\",\"rate\":48000,"
            "\"seed\":null,\"keys\":\"\"}");
}

}  // namespace
