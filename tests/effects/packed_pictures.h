// Pictures of the tests' own, packed as the data stream stores them, and stream files of them.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/frames.h"
#include "tests/effects/effect_fixture.h"
#include "tools/packer/picture_packer.h"

namespace effects_testing {

// A Palette and a Picture of colours first_colour .. first_colour + 99 in runs of `run`
// pixels; longer runs pack smaller.
inline std::vector<uint8_t> DecodedPicture(int first_colour, int palette_seed, int run) {
  std::vector<uint8_t> decoded(gfx::kDecodedBytes);
  FillPalette(decoded.data(), palette_seed);
  FillPattern(decoded.data() + gfx::kPaletteBytes, first_colour, 100, run);
  return decoded;
}

// The packed picture padded to the byte count its reader takes.
inline std::vector<uint8_t> PackedBlock(const std::vector<uint8_t>& decoded, size_t block_bytes) {
  std::vector<uint8_t> block;
  std::string error;
  EXPECT_TRUE(tools::PackPicture(decoded.data(), block, error)) << error;
  EXPECT_LE(block.size(), block_bytes);
  block.resize(block_bytes, 0);
  return block;
}

// A file for this test alone, removed when it goes.
class StreamFile {
 public:
  StreamFile(const std::vector<std::vector<uint8_t>>& blocks, const std::string& trailer)
      : path_(UniquePath()) {
    FILE* file = std::fopen(path_.c_str(), "wb");
    EXPECT_NE(file, nullptr) << path_;
    if (!file) return;
    for (const auto& block : blocks) std::fwrite(block.data(), 1, block.size(), file);
    std::fwrite(trailer.data(), 1, trailer.size(), file);
    std::fclose(file);
  }
  ~StreamFile() { std::remove(path_.c_str()); }
  StreamFile(const StreamFile&) = delete;
  StreamFile& operator=(const StreamFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  // Tests run in parallel processes, from more than one build.
  static std::string UniquePath() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return ::testing::TempDir() + "effects_stream_" + std::to_string(getpid()) + "_" + name;
  }

  std::string path_;
};

}  // namespace effects_testing
