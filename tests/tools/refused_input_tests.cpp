// The media tools run on bad input: one line naming what failed, and no output file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "tools/media_files/media_files.h"

namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the text is on disk before a child
// process starts to read it.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

TEST(RefusedInput, TheSongCompilerNamesFileLineAndReasonAndWritesNothing) {
  const support::ScratchDirectory scratch;
  const fs::path source = scratch.File("bad.song");
  const fs::path output = scratch.File("bad_song.bin");
  WriteText(source, "title \"x\"\ntempo 54\nbogus\n");
  // A file left from an earlier run would fail the check below; removing one that is absent is no
  // error.
  fs::remove(output);
  const support::ChildEnd run =
      support::RunChild({MEDIA_SONG_COMPILER, source.string(), output.string()});
  EXPECT_NE(run.code, 0);
  EXPECT_NE(run.err.find(source.string() + ":3:1: unknown directive"), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(output));
  // An unfinished copy under this second name would count as output too.
  EXPECT_FALSE(fs::exists(output.string() + ".partial"));
}

TEST(RefusedInput, ThePackerRefusesWrongSizesAndPicturesWithoutTwoFreeValues) {
  const support::ScratchDirectory scratch;
  const fs::path output = scratch.File("bad_picture.bin");
  const fs::path short_raw = scratch.File("short.raw");
  const fs::path full_raw = scratch.File("every_value.raw");
  std::string error;
  // 64000 bytes are 768 short of the 64768 that a picture with its palette takes.
  ASSERT_TRUE(
      tools::WriteFileAtomically(short_raw.string(), std::vector<uint8_t>(64000, 1), error));
  // The right size, but the values 0 to 254 all occur in it and the bytes after them stay 0, so
  // 255 is the one value left free where the packer needs two as escapes.
  std::vector<uint8_t> every_value(64768, 0);
  for (int v = 0; v < 255; ++v) every_value[v] = static_cast<uint8_t>(v);
  ASSERT_TRUE(tools::WriteFileAtomically(full_raw.string(), every_value, error)) << error;
  const struct {
    fs::path input;
    const char* reason;
  } cases[] = {{short_raw, "64000 bytes"}, {full_raw, "escapes"}};
  for (const auto& c : cases) {
    // Both cases share one output path, so it is cleared before each run.
    fs::remove(output);
    const support::ChildEnd run =
        support::RunChild({MEDIA_PACK_PICTURE, c.input.string(), output.string()});
    EXPECT_NE(run.code, 0) << c.input;
    EXPECT_NE(run.err.find(c.input.string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(output)) << c.input;
  }
}

}  // namespace
