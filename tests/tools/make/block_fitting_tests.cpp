// Pictures packed to their blocks' exact sizes: padded where the decoder never reads, or
// simplified with what was given up said.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "gfx/frame_buffers.h"
#include "gfx/picture_codec.h"
#include "tests/tools/make/test_pictures.h"
#include "tools/make/block_fitting.h"
#include "tools/make/image_reader.h"
#include "tools/make/picture_fit.h"
#include "tools/packer/picture_packer.h"
#include "tools/stream_layout/stream_checks.h"

namespace {

std::vector<uint8_t> Decoded(const std::vector<uint8_t>& block) {
  // Static, because the global buffer pointers set below keep pointing at these arrays after the
  // return.
  static uint8_t packed[gfx::kPackedBufferBytes], decoded[gfx::kDecodeBufferBytes];
  // Fills the space after the block with a fixed value, so that nothing of an earlier, longer
  // block is left there to be decoded. The block itself must fit in the packed buffer, as the copy
  // does not check.
  std::memset(packed, 0xEE, sizeof packed);
  std::memcpy(packed, block.data(), block.size());
  gfx::PackedBuffer = packed;
  gfx::DecodeBuffer = decoded;
  gfx::DecodePicture();
  return std::vector<uint8_t>(decoded, decoded + gfx::kDecodedBytes);
}

std::vector<uint8_t> Screen(const std::vector<uint8_t>& rgb, int width, int height) {
  // Stretching fills the whole screen whatever the picture's shape, so no border adds easily
  // packed black.
  return tools::FitPicture(tools::RgbImage{width, height, rgb}, tools::FitMode::kStretch, {});
}

TEST(BlockFitting, APictureThatPacksSmallerIsPaddedWhereTheDecoderNeverReads) {
  const auto screen = Screen(support::DrawingWithText(320, 200), 320, 200);
  tools::FittedPictures fitted;
  std::string error;
  ASSERT_TRUE(tools::FitToBlocks({&screen}, {31417}, {"drawing"}, {}, fitted, error)) << error;
  const std::vector<uint8_t>& block = fitted.blocks[0];
  ASSERT_EQ(block.size(), 31417u);
  EXPECT_TRUE(fitted.given_up.empty()) << fitted.given_up;
  std::string problem;
  // The same block passes when padding is allowed and fails under the default check, which shows
  // that it really was padded.
  EXPECT_TRUE(
      tools::CheckPictureBlock(block.data(), block.size(), problem, tools::PictureEnd::kPadded))
      << problem;
  EXPECT_FALSE(tools::CheckPictureBlock(block.data(), block.size(), problem));  // not exact
  const uint8_t a = block[0];
  // Pins the last four bytes: the block's own first byte twice, then 0 and 1.
  EXPECT_EQ(std::vector<uint8_t>(block.end() - 4, block.end()), (std::vector<uint8_t>{a, a, 0, 1}));
  // The padding must not alter the picture: decoding gives back exactly the reduced palette and
  // pixels.
  EXPECT_EQ(Decoded(block), tools::Unpacked(fitted.reduced.palette, fitted.reduced.pixels[0]));
  // The three parts of entry 0 joined by OR are 0 only if each is 0, so entry 0 is black.
  EXPECT_EQ(fitted.reduced.palette[0] | fitted.reduced.palette[1] | fitted.reduced.palette[2], 0);
}

// The boundary between padding and simplifying: a picture that packs to its block's very size
// fits as it is, neither padded nor simplified.
TEST(BlockFitting, APictureThatPacksToExactlyItsBlockIsStoredUnchanged) {
  const auto screen = Screen(support::PhotoLike(320, 200, 9), 320, 200);
  tools::ReducedScreens reduced;
  std::string error;
  // Reduced with the same default options that FitToBlocks gets below, so the size measured here
  // is the one it will meet.
  ASSERT_TRUE(tools::ReduceScreens({&screen}, {}, reduced, error)) << error;
  const auto unpacked = tools::Unpacked(reduced.palette, reduced.pixels[0]);
  std::vector<uint8_t> packed;
  ASSERT_TRUE(tools::PackPicture(unpacked.data(), packed, error)) << error;
  tools::FittedPictures fitted;
  ASSERT_TRUE(tools::FitToBlocks({&screen}, {packed.size()}, {"photo"}, {}, fitted, error))
      << error;
  EXPECT_TRUE(fitted.given_up.empty()) << fitted.given_up;
  // Byte for byte the packer's own output, which rules out padding as well as simplifying.
  EXPECT_EQ(fitted.blocks[0], packed);
  EXPECT_EQ(Decoded(fitted.blocks[0]), unpacked);
}

TEST(BlockFitting, APictureThatPacksLargerIsSimplifiedStepByStepAndSaysHow) {
  const auto screen = Screen(support::PhotoLike(640, 400, 5), 640, 400);
  tools::FittedPictures fitted;
  std::string error;
  tools::Reduction dithered;
  // Dithering is switched on so that there is something to give up before details are merged.
  dithered.dither = 1;
  ASSERT_TRUE(tools::FitToBlocks({&screen}, {6644}, {"photo"}, dithered, fitted, error)) << error;
  ASSERT_EQ(fitted.blocks[0].size(), 6644u);
  // Both steps must be reported; the second names the picture by the label passed in, "photo".
  EXPECT_NE(fitted.given_up.find("no dithering"), std::string::npos) << fitted.given_up;
  EXPECT_NE(fitted.given_up.find("photo's details within a colour distance of"), std::string::npos)
      << fitted.given_up;
  // Compared with the simplified picture, not the input: what is reported as reduced must be what
  // the block holds.
  EXPECT_EQ(Decoded(fitted.blocks[0]),
            tools::Unpacked(fitted.reduced.palette, fitted.reduced.pixels[0]));
}

TEST(BlockFitting, MergingDetailsLengthensRunsAndAtNoDistanceChangesNothing) {
  std::array<uint8_t, 768> palette{};
  // Sets red alone, one DAC step for every four entries; green and blue stay 0.
  for (int i = 0; i < 256; ++i) palette[i * 3] = static_cast<uint8_t>(i / 4);
  std::vector<uint8_t> pixels(64000);
  // The pixels cycle through entries 1 to 7, so no two neighbours are equal and any run in the
  // result comes from merging.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 7 + 1);
  // Entries 1, 2 and 3 are the same colour, yet at distance 0 even they must keep their own
  // numbers.
  EXPECT_EQ(tools::MergeDetails(pixels, palette, 0), pixels);
  // Entries 1 to 3 are DAC red 0, entries 4 to 7 red 1: one DAC step is 4 in 8-bit terms.
  const auto same_shade = tools::MergeDetails(pixels, palette, 3);
  EXPECT_EQ(std::vector<uint8_t>(same_shade.begin(), same_shade.begin() + 8),
            (std::vector<uint8_t>{1, 1, 1, 4, 4, 4, 4, 1}));
  // The limit is inclusive: entries 4 to 7 lie exactly 4 from entry 1, so every pixel joins the
  // first one's run.
  const auto one_step = tools::MergeDetails(pixels, palette, 4);
  EXPECT_TRUE(std::all_of(one_step.begin(), one_step.end(), [](uint8_t p) { return p == 1; }));
}

}  // namespace
