// Pictures of the tests' own, packed as the data stream stores them, and stream files of them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/frame_buffers.h"
#include "tests/effects/effect_fixture.h"
#include "tests/support/scratch_directory.h"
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
  StreamFile(const std::vector<std::vector<uint8_t>>& blocks, const std::string& trailer) {
    std::vector<uint8_t> bytes;
    for (const auto& block : blocks) bytes.insert(bytes.end(), block.begin(), block.end());
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    path_ = directory_.Write("stream.bin", bytes);
  }

  const std::string& Path() const { return path_; }

 private:
  support::ScratchDirectory directory_;
  std::string path_;
};

}  // namespace effects_testing
