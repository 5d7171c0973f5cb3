#include "gfx/picture_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/frame_buffers.h"
#include "tests/gfx/packing_rules.h"

namespace gfx {
namespace {

// Bytes around both buffers, to see any access outside them.
constexpr size_t kGuardBytes = 256;
constexpr uint8_t kGuard = 0xA5;
constexpr uint8_t kEarlier = 0xEE;

class DecodePictureTest : public testing::Test {
 protected:
  DecodePictureTest()
      : packed_(kPackedBufferBytes + kGuardBytes, kGuard),
        decoded_(kDecodeBufferBytes + kGuardBytes, kGuard) {
    std::fill_n(decoded_.begin(), kDecodeBufferBytes, kEarlier);
    PackedBuffer = packed_.data();
    DecodeBuffer = decoded_.data();
  }
  ~DecodePictureTest() override {
    PackedBuffer = nullptr;
    DecodeBuffer = nullptr;
  }

  // Puts `block` at the start of the PackedBuffer; the rest keeps `rest`.
  void Load(const std::vector<uint8_t>& block, uint8_t rest = 0) {
    ASSERT_LE(block.size(), kPackedBufferBytes);
    std::fill_n(packed_.begin(), kPackedBufferBytes, rest);
    std::copy(block.begin(), block.end(), packed_.begin());
  }

  std::vector<uint8_t> Decoded(size_t from, size_t to) const {
    return {decoded_.begin() + from, decoded_.begin() + to};
  }

  void ExpectGuardsUntouched() const {
    EXPECT_TRUE(std::all_of(packed_.begin() + kPackedBufferBytes, packed_.end(),
                            [](uint8_t b) { return b == kGuard; }));
    EXPECT_TRUE(std::all_of(decoded_.begin() + kDecodeBufferBytes, decoded_.end(),
                            [](uint8_t b) { return b == kGuard; }));
  }

  std::vector<uint8_t> packed_;
  std::vector<uint8_t> decoded_;
};

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A long run of `count` bytes of `value` with escape 0.
std::vector<uint8_t> LongRun(uint8_t value, uint16_t count) {
  return {0, value, static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count & 0xFF)};
}

std::vector<uint8_t> ZeroShortRuns(size_t runs) {
  std::vector<uint8_t> tokens;
  for (size_t k = 0; k < runs; ++k) tokens.insert(tokens.end(), {1, 9, 0});
  return tokens;
}

struct PictureCase {
  const char* name;
  std::vector<uint8_t> (*make)();
};

class PackedPictures : public DecodePictureTest, public testing::WithParamInterface<PictureCase> {};

TEST_P(PackedPictures, DecodeToExactly64768Bytes) {
  const std::vector<uint8_t> picture = GetParam().make();
  Load(PackByTheRules(picture));
  DecodePicture();
  EXPECT_EQ(Decoded(0, kDecodedBytes), picture);
  EXPECT_EQ(Decoded(kDecodedBytes, kDecodeBufferBytes),
            std::vector<uint8_t>(kDecodeBufferBytes - kDecodedBytes, kEarlier));
  ExpectGuardsUntouched();
}

// Nothing from the final token on is read: replacing it and everything after it changes
// nothing, whatever the rest of the PackedBuffer holds.
TEST_P(PackedPictures, NeverReadTheFinalTokenOrWhatFollows) {
  const std::vector<uint8_t> picture = GetParam().make();
  std::vector<uint8_t> block = PackByTheRules(picture);
  const uint8_t long_escape = block[0];
  std::fill(block.end() - 4, block.end(), long_escape);
  Load(block, long_escape);
  DecodePicture();
  EXPECT_EQ(Decoded(0, kDecodedBytes), picture);
  ExpectGuardsUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PackedPictures,
    testing::Values(PictureCase{"Representative", RepresentativePicture},
                    PictureCase{"OneColour", [] { return std::vector<uint8_t>(64768, 3); }},
                    PictureCase{"MostlyLiterals",
                                [] {
                                  // No two neighbours equal but for a run of 8 every 320 bytes,
                                  // which keeps the block inside the PackedBuffer.
                                  std::vector<uint8_t> p(64768);
                                  for (size_t i = 0; i < p.size(); ++i) {
                                    p[i] = i % 320 < 8 ? 2 : static_cast<uint8_t>(3 + i % 253);
                                  }
                                  return p;
                                }},
                    PictureCase{"RunsOfEveryTokenSize",
                                [] {
                                  // Runs of 1, 2, 3, 255, 256 and 300, alternating values, to the
                                  // end.
                                  std::vector<uint8_t> p;
                                  const size_t runs[] = {1, 2, 3, 255, 256, 300};
                                  for (size_t k = 0; p.size() < 64768; ++k) {
                                    p.insert(p.end(), runs[k % 6],
                                             static_cast<uint8_t>(40 + k % 2));
                                  }
                                  p.resize(64768);
                                  return p;
                                }}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST_F(DecodePictureTest, LongRunCountIsHighByteFirst) {
  Load(Concat({{0, 1}, {0, 7, 1, 44}, LongRun(9, 64768 - 300)}));
  DecodePicture();
  EXPECT_EQ(Decoded(0, 300), std::vector<uint8_t>(300, 7));
  EXPECT_EQ(decoded_[300], 9);
}

TEST_F(DecodePictureTest, ZeroCountRunsProduceNothing) {
  // A, v, 0, 0 and B, v, 0, then a literal 5.
  Load(Concat({{0, 1}, {0, 7, 0, 0}, {1, 8, 0}, {5}, {1, 6, 3}, LongRun(9, 64768 - 4)}));
  DecodePicture();
  EXPECT_EQ(Decoded(0, 5), (std::vector<uint8_t>{5, 6, 6, 6, 9}));
}

// A run is written in full past the picture, into the 32 spare bytes, and ends the decode.
TEST_F(DecodePictureTest, ARunPastThePictureFillsTheSpareBytes) {
  Load(Concat({{0, 1}, LongRun(9, 64760), {1, 4, 40}, {77, 78}}));
  DecodePicture();
  EXPECT_EQ(Decoded(64760, kDecodeBufferBytes), std::vector<uint8_t>(40, 4));
  ExpectGuardsUntouched();
}

TEST_F(DecodePictureTest, OverwritesAnEarlierPictureInFull) {
  Load(PackByTheRules(RepresentativePicture()));
  DecodePicture();
  Load(PackByTheRules(std::vector<uint8_t>(64768, 3)));
  DecodePicture();
  EXPECT_EQ(Decoded(0, kDecodedBytes), std::vector<uint8_t>(kDecodedBytes, 3));
}

struct MalformedCase {
  const char* name;
  std::vector<uint8_t> block;
  uint8_t rest;     // the rest of the PackedBuffer
  size_t produced;  // bytes decoded before the decoder stops
  uint8_t value;    // what they hold
};

class MalformedBlocks : public DecodePictureTest,
                        public testing::WithParamInterface<MalformedCase> {};

// Every read stays in the PackedBuffer and every write in the DecodeBuffer; what was decoded
// before the fault stands and the rest of the DecodeBuffer keeps what it held.
TEST_P(MalformedBlocks, StayInsideBothBuffers) {
  const MalformedCase& c = GetParam();
  Load(c.block, c.rest);
  DecodePicture();
  EXPECT_EQ(Decoded(0, c.produced), std::vector<uint8_t>(c.produced, c.value));
  EXPECT_EQ(Decoded(c.produced, kDecodeBufferBytes),
            std::vector<uint8_t>(kDecodeBufferBytes - c.produced, kEarlier));
  ExpectGuardsUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, MalformedBlocks,
    testing::Values(
        // Literals only: the PackedBuffer ends 2 bytes short of a picture.
        MalformedCase{"RunsOutOfInput", {0, 1}, 9, kPackedBufferBytes - 2, 9},
        // Zero-count runs to the end of the PackedBuffer produce nothing.
        MalformedCase{"ZeroRunsToTheEnd", {0, 1}, 0, 0, 0},
        // After 64700 bytes, zero-count short runs leave one byte: a long escape with no room
        // for its value and count.
        MalformedCase{"TruncatedToken", Concat({{0, 1}, LongRun(9, 64700), ZeroShortRuns(21587)}),
                      0, 64700, 9},
        // A run that would end past the 64800 bytes stops at their end.
        MalformedCase{"RunPastTheDecodeBuffer",
                      Concat({{0, 1}, LongRun(9, 64767), LongRun(9, 65535)}), 0, kDecodeBufferBytes,
                      9},
        // Equal escapes are outside the format; the long run wins.
        MalformedCase{"EqualEscapes", Concat({{0, 0}, LongRun(6, 64768)}), 0, kDecodedBytes, 6}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace gfx
