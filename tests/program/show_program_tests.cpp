#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/program/program_run.h"
#include "tests/support/temp_directory.h"

namespace {

namespace fs = std::filesystem;

ProgramRun Vgashow(const std::vector<std::string>& arguments, const RunSetup& setup = {}) {
  return RunProgram(VGASHOW_PROGRAM, arguments, setup);
}

std::vector<std::string> FramesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The frames of a run are PNGs of the whole screen; some of them show a picture.
bool AnyFrameShowsSomething(const std::string& directory) {
  for (const auto& name : FramesIn(directory)) {
    if (name.starts_with("text-")) continue;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, (directory + "/" + name).c_str())) return false;
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    if (std::any_of(pixels.begin(), pixels.end(), [](uint8_t v) { return v != 0; })) return true;
  }
  return false;
}

TEST(ShowProgram, AHeadlessRunGoesToTheEndWithExitCode0) {
  const ProgramRun run = Vgashow({"--headless", "--fps", "0", "--no-sound"});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output, "");
}

TEST(ShowProgram, HelpAndVersionSaySoAndExit0) {
  const ProgramRun help = Vgashow({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
  const ProgramRun version = Vgashow({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_TRUE(version.output.starts_with("vgashow ")) << version.output;
}

TEST(ShowProgram, UserErrorsAreOneLineAndExitCode2BeforeAnythingRuns) {
  TempDirectory directory;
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
    const ProgramRun run = Vgashow(c.arguments);
    EXPECT_EQ(run.exit_code, 2) << c.named;
    EXPECT_TRUE(run.output.starts_with("vgashow: ")) << run.output;
    EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  }
  EXPECT_FALSE(fs::exists(file + "/frames"));
}

TEST(ShowProgram, FramesAreNumberedIndexedPngsOfTheScreen) {
  TempDirectory directory;
  const std::string frames = directory.File("frames");
  const ProgramRun run =
      Vgashow({"--headless", "--fps", "0", "--no-sound", "--keys", "20:esc", "--frames", frames});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const auto names = FramesIn(frames);
  ASSERT_GT(names.size(), 3u);
  EXPECT_EQ(names.front(), "000001.png");
  EXPECT_EQ(names.back(), "text-000001.png");
  const size_t frame_count = names.size() - 1;
  char last[16];
  std::snprintf(last, sizeof last, "%06zu.png", frame_count);
  EXPECT_EQ(names[frame_count - 1], last) << "no gap in the numbering";

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (frames + "/000002.png").c_str()));
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 200u);
  EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
  EXPECT_EQ(image.colormap_entries, 256u);
  png_image_free(&image);
}

TEST(ShowProgram, TwoRunsWithTheSameArgumentsWriteIdenticalFrames) {
  TempDirectory directory;
  std::vector<std::string> common{"--headless", "--no-sound",       "--seed",  "1994",
                                  "--keys",     "400:a,wait:enter", "--frames"};
  auto first = common, second = common;
  first.push_back(directory.File("first"));
  second.push_back(directory.File("second"));
  ASSERT_EQ(Vgashow(first).exit_code, 0);
  ASSERT_EQ(Vgashow(second).exit_code, 0);
  const auto names = FramesIn(directory.File("first"));
  ASSERT_EQ(names, FramesIn(directory.File("second")));
  for (const auto& name : names) {
    ASSERT_EQ(Contents(directory.File("first/" + name)), Contents(directory.File("second/" + name)))
        << name;
  }
}

TEST(ShowProgram, StartedByItsFullPathFromAnotherDirectoryItFindsItsPictures) {
  TempDirectory directory;
  const std::string frames = directory.File("frames");
  RunSetup setup;
  setup.directory = directory.path().string();
  setup.environment = {"PATH=/usr/bin:/bin"};
  const ProgramRun run =
      Vgashow({"--headless", "--fps", "0", "--no-sound", "--frames", frames}, setup);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(AnyFrameShowsSomething(frames));
}

TEST(ShowProgram, AMissingOrForeignDataStreamMakesABlackShowThatStillEndsWell) {
  TempDirectory directory;
  const std::string empty = directory.Write("empty.bin", {});
  const std::string noise = directory.Write("noise.bin", std::vector<uint8_t>(90000, 0xC3));
  for (const auto& data : {empty, noise}) {
    const std::string frames = directory.File("frames-" + fs::path(data).stem().string());
    const ProgramRun run =
        Vgashow({"--headless", "--fps", "0", "--no-sound", "--data", data, "--frames", frames});
    EXPECT_EQ(run.exit_code, 0) << data << ": " << run.output;
    EXPECT_EQ(run.output, "") << data;
    EXPECT_GT(FramesIn(frames).size(), 1000u) << data << ": every effect still ran";
  }
}

}  // namespace
