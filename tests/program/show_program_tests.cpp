/*
 * Runs the built vgashow program as a child process and judges it from outside, by its exit code,
 * what it prints and the PNG files it leaves. Each test starts the program through Vgashow. Those
 * that record frames then list the directory with FramesIn, whose sorted order the first, last and
 * pairwise checks rest on, and read the pictures back. A test that needs files makes its own
 * ScratchDirectory, so no test depends on another or on their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/png_reading.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

using support::ChildEnd;
using support::ChildOptions;
using support::PngPicture;
using support::ReadPng;
using support::ReadWholeFile;
using support::ScratchDirectory;

// The list is taken by value, so putting the program in front leaves the caller's vector as it
// was.
ChildEnd Vgashow(std::vector<std::string> arguments, const ChildOptions& options = {}) {
  arguments.insert(arguments.begin(), VGASHOW_PROGRAM);
  return support::RunChild(arguments, options);
}

std::vector<std::string> FramesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename());
  // Directory iteration has no set order. Zero-padded numbers sort as numbers, and digits sort
  // before letters, so "000001.png" comes first and the "text-" pictures come last.
  std::sort(names.begin(), names.end());
  return names;
}

// The frames of a run are PNGs of the whole screen; some of them show a picture.
bool AnyFrameShowsSomething(const std::string& directory) {
  for (const auto& name : FramesIn(directory)) {
    // A lit text page must not pass for a lit frame of the show.
    if (name.starts_with("text-")) continue;
    const PngPicture picture = ReadPng(directory + "/" + name);
    // An unreadable PNG met before any lit frame fails the whole check.
    if (!picture.read) return false;
    if (std::any_of(picture.rgb.begin(), picture.rgb.end(), [](uint8_t v) { return v != 0; })) {
      return true;
    }
  }
  return false;
}

TEST(ShowProgram, AHeadlessRunGoesToTheEndWithExitCode0) {
  const ChildEnd run = Vgashow({"--headless", "--fps", "0", "--no-sound"});
  EXPECT_EQ(run.code, 0) << run.Output();
  EXPECT_EQ(run.Output(), "");
}

TEST(ShowProgram, HelpAndVersionSaySoAndExit0) {
  const ChildEnd help = Vgashow({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.Output().find("--headless"), std::string::npos);
  const ChildEnd version = Vgashow({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_TRUE(version.Output().starts_with("vgashow ")) << version.Output();
}

TEST(ShowProgram, UserErrorsAreOneLineAndExitCode2BeforeAnythingRuns) {
  ScratchDirectory directory;
  // A regular file used as a directory makes the paths below it impossible to create, whatever
  // rights the test runs with.
  const std::string file = directory.Write("plain-file", {1});
  struct Case {
    std::vector<std::string> arguments;
    std::string named;
  };
  const Case cases[] = {
      {{"--headless", "--bogus"}, "--bogus"},
      {{"--headless", "--fps", "many"}, "--fps"},
      {{"--headless", "--keys", "3:nokey"}, "3:nokey"},
      {{"--headless", "--data", directory.File("missing.bin")}, "missing.bin"},
      {{"--headless", "--frames", file + "/frames"}, "plain-file"},
      {{"--headless", "--text-dump", file + "/page.txt"}, "page.txt"},
  };
  for (const auto& c : cases) {
    const ChildEnd run = Vgashow(c.arguments);
    const std::string output = run.Output();
    EXPECT_EQ(run.code, 2) << c.named;
    EXPECT_TRUE(output.starts_with("vgashow: ")) << output;
    EXPECT_NE(output.find(c.named), std::string::npos) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  }
  // False for a path below a regular file, without throwing; true only if the run had put a
  // directory in the file's place.
  EXPECT_FALSE(fs::exists(file + "/frames"));
}

TEST(ShowProgram, FramesAreNumberedIndexedPngsOfTheScreen) {
  ScratchDirectory directory;
  const std::string frames = directory.File("frames");
  const ChildEnd run =
      Vgashow({"--headless", "--fps", "0", "--no-sound", "--keys", "20:esc", "--frames", frames});
  ASSERT_EQ(run.code, 0) << run.Output();
  const auto names = FramesIn(frames);
  // At least three numbered frames and one text picture, so 000002.png exists for the reading
  // below.
  ASSERT_GT(names.size(), 3u);
  EXPECT_EQ(names.front(), "000001.png");
  EXPECT_EQ(names.back(), "text-000001.png");
  // The one text picture is left out: with 4 names the count is 3, and names[2] must be
  // "000003.png".
  const size_t frame_count = names.size() - 1;
  char last[16];
  std::snprintf(last, sizeof last, "%06zu.png", frame_count);
  EXPECT_EQ(names[frame_count - 1], last) << "no gap in the numbering";

  const PngPicture picture = ReadPng(frames + "/000002.png");
  ASSERT_TRUE(picture.read);
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 200);
  EXPECT_EQ(picture.color_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(picture.palette.size(), 256u);
}

TEST(ShowProgram, TwoRunsWithTheSameArgumentsWriteIdenticalFrames) {
  ScratchDirectory directory;
  // Ends with --frames so that the directory pushed onto each copy becomes its value; seed and
  // keys are the same for both runs.
  std::vector<std::string> common{"--headless", "--no-sound",       "--seed",  "1994",
                                  "--keys",     "400:a,wait:enter", "--frames"};
  auto first = common, second = common;
  first.push_back(directory.File("first"));
  second.push_back(directory.File("second"));
  ASSERT_EQ(Vgashow(first).code, 0);
  ASSERT_EQ(Vgashow(second).code, 0);
  const auto names = FramesIn(directory.File("first"));
  // Comparing the names first catches a missing or extra frame and ensures that both files of each
  // pair exist.
  ASSERT_EQ(names, FramesIn(directory.File("second")));
  for (const auto& name : names) {
    ASSERT_EQ(ReadWholeFile(directory.File("first/" + name)),
              ReadWholeFile(directory.File("second/" + name)))
        << name;
  }
}

TEST(ShowProgram, StartedByItsFullPathFromAnotherDirectoryItFindsItsPictures) {
  ScratchDirectory directory;
  const std::string frames = directory.File("frames");
  ChildOptions elsewhere(support::Environment{{"PATH", "/usr/bin:/bin"}});
  // The child works in the scratch directory, so pictures looked for relative to the current
  // directory would not be found.
  elsewhere.directory = directory.path().string();
  const ChildEnd run =
      Vgashow({"--headless", "--fps", "0", "--no-sound", "--frames", frames}, elsewhere);
  ASSERT_EQ(run.code, 0) << run.Output();
  // Exit code 0 proves too little, since a run without usable data also ends with it, as the next
  // test shows.
  EXPECT_TRUE(AnyFrameShowsSomething(frames));
}

TEST(ShowProgram, AMissingOrForeignDataStreamMakesABlackShowThatStillEndsWell) {
  ScratchDirectory directory;
  const std::string empty = directory.Write("empty.bin", {});
  const std::string noise = directory.Write("noise.bin", std::vector<uint8_t>(90000, 0xC3));
  for (const auto& data : {empty, noise}) {
    // Gives "frames-empty" and "frames-noise", so the second run doesn't meet the first one's
    // frames, which it would refuse to replace without --overwrite.
    const std::string frames = directory.File("frames-" + fs::path(data).stem().string());
    const ChildEnd run =
        Vgashow({"--headless", "--fps", "0", "--no-sound", "--data", data, "--frames", frames});
    EXPECT_EQ(run.code, 0) << data << ": " << run.Output();
    // Too short to be the stream is said in one line; noise of the stream's length is not.
    EXPECT_EQ(run.err.starts_with("vgashow: no media stream: "), data == empty) << run.err;
    EXPECT_GT(FramesIn(frames).size(), 1000u) << data << ": every effect still ran";
  }
}

}  // namespace
