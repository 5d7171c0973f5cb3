/*
 * Checks the picture packer byte for byte and against the show's own decoder. `Pack` turns a
 * picture of `kUnpackedPictureBytes` into a block: two escape values that the picture does not
 * use, tokens for its runs, and a final token. `Decode` hands a block to the decoder through its
 * global buffer pointers and returns the picture, so that a round trip can be compared.
 */
#include "tools/packer/picture_packer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "gfx/frame_buffers.h"
#include "gfx/picture_codec.h"

namespace {

using tools::kUnpackedPictureBytes;
using Bytes = std::vector<uint8_t>;

Bytes Filled(uint8_t value) {
  return Bytes(kUnpackedPictureBytes, value);
}

Bytes Pack(const Bytes& picture) {
  Bytes block;
  std::string error;
  EXPECT_TRUE(tools::PackPicture(picture.data(), block, error)) << error;
  return block;
}

// Decodes `block` with the show's own decoder, the rest of the PackedBuffer holding `filler`.
Bytes Decode(const Bytes& block, uint8_t filler) {
  // Static, because the global pointers still point at these buffers after the return. A block
  // longer than the buffer is cut to fit instead of being copied past the end.
  static uint8_t packed[gfx::kPackedBufferBytes];
  static uint8_t decoded[gfx::kDecodeBufferBytes];
  std::memset(packed, filler, sizeof packed);
  std::memcpy(packed, block.data(), std::min(block.size(), sizeof packed));
  gfx::PackedBuffer = packed;
  gfx::DecodeBuffer = decoded;
  gfx::DecodePicture();
  return Bytes(decoded, decoded + gfx::kDecodedBytes);
}

struct EscapeCase {
  const char* what;
  std::vector<int> used;  // values present besides 0
  uint8_t long_escape, short_escape;
};

TEST(PictureEscapes, AreTheTwoSmallestAbsentValues) {
  const EscapeCase cases[] = {
      {"only zeros", {}, 1, 2},
      {"0..9 used", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, 11},
      {"a gap at 1, then 3", {2}, 1, 3},
      {"high values only beside 0", {200, 255}, 1, 2},
  };
  for (const auto& c : cases) {
    Bytes picture = Filled(0);
    // The 0s around these bytes keep 0 in use in each case, so the smallest value that can be free
    // is 1.
    for (size_t i = 0; i < c.used.size(); ++i) picture[1000 + i] = static_cast<uint8_t>(c.used[i]);
    tools::Escapes escapes;
    ASSERT_TRUE(tools::FindEscapes(picture.data(), escapes)) << c.what;
    EXPECT_EQ(escapes.long_escape, c.long_escape) << c.what;
    EXPECT_EQ(escapes.short_escape, c.short_escape) << c.what;
    const Bytes block = Pack(picture);
    EXPECT_EQ(block[0], c.long_escape) << c.what;
    EXPECT_EQ(block[1], c.short_escape) << c.what;
  }
}

// Runs of 1 and 2 stay plain bytes. From 3 to 255 a short token holds escape, value and count;
// from 256 a long one has a two-byte count, high byte first, so 300 is written 1, 44.
struct RunCase {
  size_t length;
  Bytes tokens;  // for a run of 7s at the start, before a run of 0s; A = 1, B = 2
};

TEST(PicturePacking, EachRunIsOneTokenBySize) {
  const RunCase cases[] = {
      {1, {7}},
      {2, {7, 7}},
      {3, {2, 7, 3}},
      {255, {2, 7, 255}},
      {256, {1, 7, 1, 0}},
      {300, {1, 7, 1, 44}},
      {kUnpackedPictureBytes - 1, {1, 7, 0xFC, 0xFF}},
  };
  for (const auto& c : cases) {
    Bytes picture = Filled(0);
    std::fill_n(picture.begin(), c.length, 7);
    picture[kUnpackedPictureBytes - 1] = 0;
    const Bytes block = Pack(picture);
    ASSERT_GE(block.size(), 2 + c.tokens.size());
    EXPECT_EQ(Bytes(block.begin() + 2, block.begin() + 2 + c.tokens.size()), c.tokens)
        << "run of " << c.length;
  }
}

// The whole picture is 64768 bytes, 0xFD00, so its one run fits a two-byte count.
TEST(PicturePacking, AWholePictureOfOneValueIsOneLongRunAndTheFinalToken) {
  EXPECT_EQ(Pack(Filled(0)), (Bytes{1, 2, 1, 0, 0xFD, 0x00, 1, 1, 0, 1}));
}

TEST(PicturePacking, RunsCrossRowEndsAndThePaletteBoundary) {
  Bytes picture = Filled(3);
  // The two long tokens count 700 bytes, 0x02BC, and the remaining 64068, 0xFA44.
  std::fill_n(picture.begin(), 700, 0);  // palette and first row: 0s from byte 0 to 699
  const Bytes block = Pack(picture);
  // 0 and 3 used: A = 1, B = 2. Two long runs, then the final token.
  EXPECT_EQ(block, (Bytes{1, 2, 1, 0, 0x02, 0xBC, 1, 3, 0xFA, 0x44, 1, 1, 0, 1}));
}

TEST(PicturePacking, RefusesAPictureWithFewerThanTwoUnusedValues) {
  // With 255 values used only the value 255 is free, one short of the two needed; with 256 none
  // is.
  for (int used : {255, 256}) {
    Bytes picture = Filled(0);
    for (int v = 0; v < used; ++v) picture[v] = static_cast<uint8_t>(v);
    Bytes block;
    std::string error;
    EXPECT_FALSE(tools::PackPicture(picture.data(), block, error)) << used << " values";
    EXPECT_NE(error.find("escapes"), std::string::npos) << error;
    EXPECT_EQ(tools::PackedSize(picture.data()), 0u);
  }
}

TEST(PicturePacking, RefusesABlockLargerThanThePackedBuffer) {
  Bytes picture = Filled(0);
  // 5 and 6 alternate, so no run is longer than 1 and nothing shrinks: 2 escapes, 64768 plain
  // bytes and 4 for the final token make 64774.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i % 2 + 5);
  Bytes block;
  std::string error;
  EXPECT_FALSE(tools::PackPicture(picture.data(), block, error));
  EXPECT_NE(error.find("64774 bytes"), std::string::npos) << error;
}

TEST(PicturePacking, TwoUnusedValuesAreEnoughAndBecomeTheEscapes) {
  Bytes picture = Filled(0);
  for (int v = 0; v < 256; ++v) picture[v] = static_cast<uint8_t>(v == 40 || v == 41 ? 0 : v);
  const Bytes block = Pack(picture);
  EXPECT_EQ(block[0], 40);
  EXPECT_EQ(block[1], 41);
  EXPECT_EQ(Decode(block, 0), picture);
}

// Pictures with every run length the tokens distinguish, decoded by the show's own decoder.
std::vector<Bytes> VariedPictures() {
  std::vector<Bytes> pictures;
  Bytes lengths = Filled(0);
  size_t at = 0;
  // Lengths go from 1 to 700 and start over. Neighbouring lengths differ modulo 5, also from 700
  // back to 1, so adjacent runs never share a value and merge. Bytes left over when the next run
  // does not fit stay 0.
  for (size_t run = 1; at + run <= kUnpackedPictureBytes; run = run % 700 + 1) {
    std::fill_n(lengths.begin() + at, run, static_cast<uint8_t>(run % 5 + 10));
    at += run;
  }
  pictures.push_back(lengths);
  // Short runs of scattered values: packs to about 40000 bytes.
  Bytes noise = Filled(0);
  uint32_t state = 12345;
  for (size_t i = 0; i < noise.size(); ++i) {
    state = state * 1103515245u + 12345u;
    // About three times in four this is a new value from 20 to 219, otherwise a copy of the byte
    // before, which makes short runs. `!!i` is 0 only for the first byte, which then reads itself
    // instead of index -1.
    noise[i] = (state >> 30) ? static_cast<uint8_t>((state >> 16) % 200 + 20) : noise[i - !!i];
  }
  pictures.push_back(noise);
  return pictures;
}

TEST(PicturePacking, DecodesBackToThePictureWithoutReadingPastTheFinalToken) {
  for (const Bytes& picture : VariedPictures()) {
    Bytes block = Pack(picture);
    EXPECT_EQ(tools::PackedSize(picture.data()), block.size());
    EXPECT_EQ(Decode(block, 0x00), picture);
    // Neither the final token nor what follows it in the buffer is ever read.
    std::fill(block.end() - 4, block.end(), 0xEE);
    EXPECT_EQ(Decode(block, 0xEE), picture);
  }
}

}  // namespace
