// The credits text format: rows as written, colours and blinking from the tags, errors at
// their line and column.
#include <gtest/gtest.h>

#include "tools/make/credits_text.h"

namespace {

uint8_t Character(const tools::CreditsCells& cells, int column, int row) {
  return cells[((row - 1) * 80 + column - 1) * 2];
}
uint8_t Attribute(const tools::CreditsCells& cells, int column, int row) {
  return cells[((row - 1) * 80 + column - 1) * 2 + 1];
}

TEST(CreditsText, TagsSetColoursThatCarryOnAndBlink) {
  tools::CreditsCells cells;
  std::string error;
  ASSERT_TRUE(tools::ParseCredits("ab{yellow on blue}c{{d\n{blink}e{steady}{red}f\n\n x\n", "c",
                                  cells, error))
      << error;
  EXPECT_EQ(Character(cells, 1, 1), 'a');
  EXPECT_EQ(Attribute(cells, 1, 1), 0x07);
  EXPECT_EQ(Character(cells, 3, 1), 'c');
  EXPECT_EQ(Attribute(cells, 3, 1), 0x1E);
  EXPECT_EQ(Character(cells, 4, 1), '{');
  EXPECT_EQ(Character(cells, 5, 1), 'd');
  EXPECT_EQ(Attribute(cells, 1, 2), 0x9E);  // blinking, the colours carried from line 1
  EXPECT_EQ(Attribute(cells, 2, 2), 0x14);
  EXPECT_EQ(Character(cells, 2, 4), 'x');
  EXPECT_EQ(Character(cells, 80, 25), ' ');
}

TEST(CreditsText, TheScreensOwnCharactersComeAsUtf8) {
  tools::CreditsCells cells;
  std::string error;
  // "é╔═▓☺", then an 80th column reached through multi-byte characters.
  ASSERT_TRUE(tools::ParseCredits("\xc3\xa9\xe2\x95\x94\xe2\x95\x90\xe2\x96\x93\xe2\x98\xba\n" +
                                      std::string(79, 'x') + "\xe2\x95\x90",
                                  "c", cells, error))
      << error;
  EXPECT_EQ(Character(cells, 1, 1), 0x82);
  EXPECT_EQ(Character(cells, 2, 1), 0xC9);
  EXPECT_EQ(Character(cells, 3, 1), 0xCD);
  EXPECT_EQ(Character(cells, 4, 1), 0xB2);
  EXPECT_EQ(Character(cells, 5, 1), 0x01);
  EXPECT_EQ(Character(cells, 80, 2), 0xCD);
}

// Editors on some systems begin UTF-8 text with a byte-order mark; it is no character.
TEST(CreditsText, AByteOrderMarkIsSkipped) {
  tools::CreditsCells with_mark, without;
  std::string error;
  ASSERT_TRUE(tools::ParseCredits("\xef\xbb\xbf{yellow}hi\n", "c", with_mark, error)) << error;
  ASSERT_TRUE(tools::ParseCredits("{yellow}hi\n", "c", without, error)) << error;
  EXPECT_EQ(with_mark, without);
  // Only at the start: further in, it is a character the screen does not have.
  EXPECT_FALSE(tools::ParseCredits("hi\xef\xbb\xbf\n", "c", without, error));
}

TEST(CreditsText, RefusesWhatThePageCannotShowAtItsLineAndColumn) {
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"ok\n  {purple}x\n", "c:2:3: \"{purple}\": no such colour"},
      {"{white on yellow}", "c:1:1: \"yellow\" cannot be a background"},
      {"{white in red}", "c:1:1: \"{white in red}\": write {COLOUR}"},
      {"abc {red", "c:1:5: a \"{\" without its \"}\""},
      {std::string(81, 'x'), "c:1:81: the line is longer than 80 characters"},
      {std::string(24, '\n') + std::string(80, 'x'), "c:25:80: the line is longer than 79"},
      {std::string(25, '\n') + "x", "c:26:1: the page has 25 rows"},
      {"\xe2\x82\xac 5", "c:1:1: a character the PC's screen does not have"},
      {"ab\tc", "c:1:3: a tab; the page has no tab stops, so write the spaces"},
      {"a\x1b[2Jb", "c:1:2: a control character (\\x1B); the page shows only characters"},
      {"caf\xc3", "c:1:4: bytes that are not UTF-8"},
      // Overlong forms would let one character pass for another: C0 AF for "/".
      {"a\xc0\xaf!", "c:1:2: bytes that are not UTF-8"},
      {"\xe0\x80\xaf", "c:1:1: bytes that are not UTF-8"},
      {"\xed\xa0\x80", "c:1:1: bytes that are not UTF-8"},
  };
  for (const auto& c : cases) {
    tools::CreditsCells cells;
    std::string error;
    EXPECT_FALSE(tools::ParseCredits(c.text, "c", cells, error)) << c.error;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
