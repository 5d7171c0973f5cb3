// Text from a user's file as a message line shows it: nothing a terminal would take as a
// command, nothing that ends the line early, no word longer than a line.
#include <gtest/gtest.h>

#include <string>

#include "app/shown_text.h"

namespace {

TEST(ShownText, EscapesWhatATerminalWouldObeyAndKeepsTheRest) {
  using namespace std::string_literals;
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain words", "plain words"},
      {"\x1B]0;PWNED\x07", "\\x1B]0;PWNED\\x07"},
      {"a\0b"s, "a\\x00b"},
      {"tab\there\r\n", "tab\\there\\r\\n"},
      {"del\x7F", "del\\x7F"},
      // C1 controls: U+009B is a CSI to many terminals, raw or in UTF-8.
      {"\xC2\x9B"
       "2J",
       "\\xC2\\x9B2J"},
      {"\x9B"
       "2J",
       "\\x9B2J"},
      {"caf\xC3\xA9 \xE2\x95\x94 \xF0\x9F\x8E\xB5", "caf\xC3\xA9 \xE2\x95\x94 \xF0\x9F\x8E\xB5"},
      // Not UTF-8: overlong, a surrogate, past U+10FFFF, cut short.
      {"\xC0\xAF", "\\xC0\\xAF"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"cut \xE2\x95", "cut \\xE2\\x95"},
  };
  for (const auto& c : cases) EXPECT_EQ(app::ShownText(c.text), c.shown) << c.shown;
}

TEST(ShownText, ALongWordIsCutToItsFirstCharactersAndItsLength) {
  const std::string word(1'000'000, 'x');
  EXPECT_EQ(app::ShownText(word),
            std::string(app::kShownWordCharacters, 'x') + "... (1000000 bytes)");
  EXPECT_EQ(app::ShownText(std::string(app::kShownWordCharacters, 'y')),
            std::string(app::kShownWordCharacters, 'y'));
  // Characters, not bytes: a word of accented letters is cut at as many letters.
  std::string accents;
  for (size_t i = 0; i < app::kShownWordCharacters + 1; ++i) accents += "\xC3\xA9";
  EXPECT_EQ(app::ShownText(accents), accents.substr(0, 2 * app::kShownWordCharacters) + "... (" +
                                         std::to_string(accents.size()) + " bytes)");
}

TEST(ShownText, AWholeLineIsMadeSafeButNeverCut) {
  const std::string line = "cannot open " + std::string(5000, 'p') + "\x1B[2J";
  EXPECT_EQ(app::ShownLine(line), "cannot open " + std::string(5000, 'p') + "\\x1B[2J");
}

}  // namespace
