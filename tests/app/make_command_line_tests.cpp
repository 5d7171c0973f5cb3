// vgashow-make's command line: every option reaches what it sets, and a bad one is one line
// naming it.
#include <gtest/gtest.h>

#include "app/make_command_line.h"

namespace {

// The braced lists at the call sites convert to the vector of views here. The views point at
// string literals, so they stay valid for the whole call. No list begins with a program name: the
// first element is already an option.
bool Parse(std::vector<std::string_view> arguments, app::MakeCommandLine& c, std::string& error) {
  return app::ParseMakeCommandLine(arguments, c, error);
}

TEST(MakeCommandLine, OptionsReachWhatTheySet) {
  app::MakeCommandLine c;
  std::string error;
  // Mixes the two spellings on purpose: "--wave1=w1.jpg" and "--dither=50" carry the value after
  // an equals sign, the others take the next argument. "My Demo" holds a space and still arrives
  // as one value.
  ASSERT_TRUE(Parse({"--title",     "t.png",  "--wave1=w1.jpg", "--wave2",   "w2.png",
                     "--ribbon",    "r.png",  "--song",         "s.mid",     "--credits",
                     "c.txt",       "--fit",  "cover",          "--colours", "64",
                     "--dither=50", "-o",     "s.bin",          "--program", "p",
                     "--page",      "d",      "--preview",      "v",         "--overwrite",
                     "--name",      "My Demo"},
                    c, error))
      << error;
  // The slots have a fixed order, title, wave1, wave2, ribbon, whatever the order of the options.
  EXPECT_EQ(c.sources.pictures, (std::array<std::string, 4>{"t.png", "w1.jpg", "w2.png", "r.png"}));
  EXPECT_EQ(c.sources.song, "s.mid");
  EXPECT_EQ(c.sources.credits, "c.txt");
  EXPECT_EQ(c.sources.fit, tools::FitMode::kCover);
  EXPECT_EQ(c.sources.reduction.colours, 64);
  // The option is a percentage but the field is a fraction: 50 becomes 0.5.
  EXPECT_FLOAT_EQ(c.sources.reduction.dither, 0.5f);
  EXPECT_EQ(c.stream_path, "s.bin");
  EXPECT_EQ(c.program_path, "p");
  EXPECT_EQ(c.page_directory, "d");
  EXPECT_EQ(c.preview_directory, "v");
  EXPECT_TRUE(c.overwrite);
  EXPECT_EQ(c.sources.name, "My Demo");
}

// A value can be missing at the end of the list or because another option follows: "--title
// --song" must not take "--song" as a picture. Giving an option twice is refused even when both
// values agree and the spellings differ, as with "--program=a" and "--program a".
TEST(MakeCommandLine, RefusesInOneLineNamingTheOption) {
  const struct {
    std::vector<std::string_view> arguments;
    const char* error;
  } cases[] = {
      {{"--title"}, "--title needs a value IMG"},
      {{"--title", "--song", "s.txt", "-o", "x"}, "--title needs a value IMG before --song"},
      {{"--fit", "squash", "-o", "x"}, "--fit squash: needs contain, cover or stretch"},
      {{"--colours", "254", "-o", "x"}, "--colours 254: needs a whole number from 2 to 253"},
      {{"--dither", "half", "-o", "x"}, "--dither half: needs a whole number from 0 to 100"},
      {{"--overwrite=yes", "-o", "x"}, "--overwrite takes no value"},
      {{"--output", "x"}, "unknown option --output; try --help"},
      {{"-o", ""}, "-o : needs a non-empty value"},
      {{"--title", "t.png"}, "nothing to write"},
      {{"-o", "a.bin", "-o", "b.bin"}, "-o is given twice (a.bin and b.bin); give it once"},
      {{"--program=a", "--title", "t.png", "--program", "a"}, "--program is given twice"},
      // The name is not echoed: it may hold what a terminal acts on.
      {{"--name", "\x1b]0;PWNED\a", "-o", "x"},
       "--name: a show's name has no control characters or invisible direction marks"},
      {{"--name", "", "-o", "x"}, "--name : needs a non-empty value"},
  };
  for (const auto& c : cases) {
    app::MakeCommandLine command_line;
    std::string error;
    EXPECT_FALSE(Parse(c.arguments, command_line, error)) << c.error;
    // rfind with position 0 can match only at the start, so this is a prefix test. The table may
    // therefore give just the beginning of a message, such as "nothing to write".
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
