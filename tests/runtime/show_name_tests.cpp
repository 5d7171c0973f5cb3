// The show's name: what may be one, how the stream carries it beside the credits page, and the
// file name made from it.
#include "runtime/show_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/stream_length.h"

namespace {

using runtime::CheckShowName;

// CheckShowName answers with a reason, or with an empty string when the name is taken. The limit
// of 40 counts characters, not bytes: forty hearts pass at 120 bytes, while 41 letters x fail at
// 41 bytes.
TEST(ShowName, TakesShortUtf8TextAndRefusesWhatATitleCouldNotShowSafely) {
  const std::string forty_hearts = [] {
    std::string hearts;
    for (int i = 0; i < 40; ++i) hearts += "\u2665";
    return hearts;
  }();
  // The name with a NUL inside is built with its length, 10, because a plain literal would end at
  // the NUL and test only the harmless name "nul".
  const struct {
    std::string name;
    bool taken;
  } kCases[] = {
      {"Summer Demo 2027", true},
      {"Ærøskøbing <party> & \"friends\"", true},
      {forty_hearts, true},  // 40 characters in 120 bytes
      {std::string(40, 'x'), true},
      {std::string(41, 'x'), false},
      {forty_hearts + "x", false},
      {"", false},
      {" leading", false},
      {"trailing ", false},
      {"bell\a", false},
      {"escape\x1b]0;PWNED\a", false},
      {"tab\there", false},
      {"delete\x7f", false},
      {"next line \xc2\x85", false},              // U+0085, a C1 control
      {"right to left \xe2\x80\xae", false},      // U+202E
      {"zero width \xe2\x80\x8b", false},         // U+200B
      {"overlong slash \xc0\xaf", false},         // "/" in two bytes
      {"surrogate \xed\xa0\x80", false},          // U+D800
      {"cut short \xe2\x99", false},              // the heart without its last byte
      {"past the last \xf4\x90\x80\x80", false},  // U+110000
      {"lone continuation \x80", false},
      {std::string("nul\0inside", 10), false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CheckShowName(c.name).empty(), c.taken) << c.name << ": " << CheckShowName(c.name);
  }
}

// Five blocks as far as the name is concerned: only their end matters.
constexpr size_t kPicturesEnd = 100;

// Lays out a stream as filler, the optional credits page (its mark, then kCreditsCellBytes of
// cells) and the trailer, which therefore starts at byte 100 when there is no page.
std::vector<uint8_t> Stream(bool credits, const std::string& trailer) {
  std::string stream(kPicturesEnd, '\x55');
  if (credits) {
    stream.append(std::begin(runtime::kCreditsMark), std::end(runtime::kCreditsMark));
    stream.append(runtime::kCreditsCellBytes, '\x07');
  }
  stream += trailer;
  return std::vector<uint8_t>(stream.begin(), stream.end());
}

TEST(ShowName, IsReadAfterTheCreditsPageOrThePicturesAndOnlyWhenWhole) {
  const std::string block = runtime::NameBlock("Demo \u2665");
  // A block that is incomplete, carries another mark or holds a refused name gives the default,
  // vgashow. The literal with the mark NAMF is split before Demo because D and e are hex digits
  // and would be read as part of the \x04 escape.
  const struct {
    const char* what;
    bool credits;
    std::string trailer;
    std::string name;
  } kCases[] = {
      {"after the credits page", true, block, "Demo \u2665"},
      {"with no credits page", false, block, "Demo \u2665"},
      {"none: a credits page alone", true, "", "vgashow"},
      {"none at all", false, "", "vgashow"},
      {"cut short", true, block.substr(0, block.size() - 1), "vgashow"},
      {"only its mark", false, "NAME", "vgashow"},
      {"another mark", false,
       "NAMF\x04"
       "Demo",
       "vgashow"},
      {"a name no one may give", false, runtime::NameBlock("x\x1b[2J"), "vgashow"},
  };
  for (const auto& c : kCases) {
    const std::vector<uint8_t> stream = Stream(c.credits, c.trailer);
    EXPECT_EQ(runtime::ShowNameIn(stream.data(), stream.size(), kPicturesEnd), c.name) << c.what;
  }
}

TEST(ShowName, MakesAFileNameThatNeedsNoQuoting) {
  const struct {
    const char* name;
    const char* file;
  } kCases[] = {
      {"vgashow", "vgashow"},
      {"Summer Demo 2027", "Summer-Demo-2027"},
      {"a/b\\c", "a-b-c"},
      {"../../etc/passwd", "etc-passwd"},
      {".hidden", "hidden"},
      {"-option", "option"},
      {"R\u00e9sum\u00e9 \u2665", "R\u00e9sum\u00e9-\u2665"},
      {"it's  \"quoted\" <here>!", "it-s-quoted-here"},
      {"v1.0", "v1.0"},
      {"???", "vgashow"},
  };
  for (const auto& c : kCases) EXPECT_EQ(runtime::FileNameOf(c.name), c.file) << c.name;
}

}  // namespace
