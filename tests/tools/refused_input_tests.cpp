// The media tools run on bad input: one line naming what failed, and no output file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/media_files/media_files.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status;
  std::string message;
};

// Each test keeps its own log: CTest runs the tests of this file at the same time.
ToolRun RunTool(const std::string& command) {
  const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
  const fs::path log = fs::path(MEDIA_SCRATCH_DIR) / (test + "_stderr.txt");
  const int status = std::system((command + " 2> " + log.string()).c_str());
  std::ifstream in(log);
  return {status, std::string(std::istreambuf_iterator<char>(in), {})};
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

TEST(RefusedInput, TheSongCompilerNamesFileLineAndReasonAndWritesNothing) {
  const fs::path source = fs::path(MEDIA_SCRATCH_DIR) / "bad.song";
  const fs::path output = fs::path(MEDIA_SCRATCH_DIR) / "bad_song.bin";
  WriteText(source, "title \"x\"\ntempo 54\nbogus\n");
  fs::remove(output);
  const ToolRun run =
      RunTool(std::string(MEDIA_SONG_COMPILER) + " " + source.string() + " " + output.string());
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.message.find(source.string() + ":3: unknown directive"), std::string::npos)
      << run.message;
  EXPECT_FALSE(fs::exists(output));
  EXPECT_FALSE(fs::exists(output.string() + ".partial"));
}

TEST(RefusedInput, ThePackerRefusesWrongSizesAndPicturesWithoutTwoFreeValues) {
  const fs::path output = fs::path(MEDIA_SCRATCH_DIR) / "bad_picture.bin";
  const fs::path short_raw = fs::path(MEDIA_SCRATCH_DIR) / "short.raw";
  const fs::path full_raw = fs::path(MEDIA_SCRATCH_DIR) / "every_value.raw";
  std::string error;
  ASSERT_TRUE(
      tools::WriteFileAtomically(short_raw.string(), std::vector<uint8_t>(64000, 1), error));
  std::vector<uint8_t> every_value(64768, 0);
  for (int v = 0; v < 255; ++v) every_value[v] = static_cast<uint8_t>(v);
  ASSERT_TRUE(tools::WriteFileAtomically(full_raw.string(), every_value, error)) << error;
  const struct {
    fs::path input;
    const char* reason;
  } cases[] = {{short_raw, "64000 bytes"}, {full_raw, "escapes"}};
  for (const auto& c : cases) {
    fs::remove(output);
    const ToolRun run =
        RunTool(std::string(MEDIA_PACK_PICTURE) + " " + c.input.string() + " " + output.string());
    EXPECT_NE(run.status, 0) << c.input;
    EXPECT_NE(run.message.find(c.input.string()), std::string::npos) << run.message;
    EXPECT_NE(run.message.find(c.reason), std::string::npos) << run.message;
    EXPECT_FALSE(fs::exists(output)) << c.input;
  }
}

}  // namespace
