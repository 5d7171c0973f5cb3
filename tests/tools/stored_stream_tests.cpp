// The data stream the build appends to the executable, read as the show reads it.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "gfx/frame_buffers.h"
#include "gfx/picture_codec.h"
#include "tools/media_files/media_files.h"
#include "tools/packer/picture_packer.h"
#include "tools/stream_layout/block_table.h"
#include "tools/stream_layout/stream_checks.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The stream is read once and shared by all the tests here. Block cuts a block out of it and
// Decode turns a picture block into palette and pixels; both return copies, so a test may change
// what it gets.
class StoredStream : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(tools::ReadWholeFile(MEDIA_STREAM, stream_, error)) << error;
  }

  // Blocks lie back to back in table order, so a block starts at the sum of the sizes before it:
  // block 0 is the 2911-byte song, so block 1 starts at byte 2911.
  static Bytes Block(size_t index) {
    size_t offset = 0;
    for (size_t i = 0; i < index; ++i) offset += tools::kStreamBlocks[i].bytes;
    return Bytes(stream_.begin() + offset,
                 stream_.begin() + offset + tools::kStreamBlocks[index].bytes);
  }

  // The show's decoder on a block read into a PackedBuffer whose rest holds `filler`.
  static Bytes Decode(const Bytes& block, uint8_t filler) {
    // Static, because the show's buffer globals still refer to these arrays after Decode returns.
    static uint8_t packed[gfx::kPackedBufferBytes];
    static uint8_t decoded[gfx::kDecodeBufferBytes];
    std::memset(packed, filler, sizeof packed);
    // Any known value would do; a spare byte that no longer holds it shows that the decoder wrote
    // past the picture.
    std::memset(decoded, 0x5A, sizeof decoded);
    // Copied after the fill, so that the filler is left only behind the block.
    std::memcpy(packed, block.data(), block.size());
    gfx::PackedBuffer = packed;
    gfx::DecodeBuffer = decoded;
    gfx::DecodePicture();
    for (size_t spare = gfx::kDecodedBytes; spare < gfx::kDecodeBufferBytes; ++spare)
      EXPECT_EQ(decoded[spare], 0x5A) << "no overshoot into the spare bytes";
    return Bytes(decoded, decoded + gfx::kDecodedBytes);
  }

  static Bytes stream_;
};

Bytes StoredStream::stream_;

TEST_F(StoredStream, HasTheFiveBlocksOfTheShow) {
  // The song takes 2911 of these bytes, the pictures the other 78154.
  EXPECT_EQ(stream_.size(), 81065u);
  EXPECT_TRUE(tools::CheckStream(stream_).empty());
  EXPECT_EQ(Bytes(stream_.begin(), stream_.begin() + 4), (Bytes{'F', 'M', '9', '@'}));
}

TEST_F(StoredStream, PicturesDecodeWithoutTheirFinalTokenAndRepackByteForByte) {
  // Starts at 1 because block 0 is the song, which the picture decoder cannot read.
  for (size_t i = 1; i < tools::kStreamBlocks.size(); ++i) {
    const char* name = tools::kStreamBlocks[i].name;
    Bytes block = Block(i);
    const Bytes picture = Decode(block, 0);
    Bytes repacked;
    std::string error;
    ASSERT_TRUE(tools::PackPicture(picture.data(), repacked, error)) << name << ": " << error;
    // Holds only while PackPicture makes the same choices as the packing in the stream; another
    // valid packing of the same picture would fail here.
    EXPECT_EQ(repacked, block) << name;
    std::string problem;
    EXPECT_TRUE(tools::CheckPictureBlock(block.data(), block.size(), problem))
        << name << ": " << problem;
    // Whatever stands from the final token on, the picture is the same.
    std::fill(block.end() - 4, block.end(), 0xC3);
    // The four final bytes and the filler behind them are now all 0xC3, so the decoder meets no
    // final token and has to finish without one.
    EXPECT_EQ(Decode(block, 0xC3), picture) << name;
  }
}

TEST_F(StoredStream, PalettesAreSixBitWithBlackFirstAndTheWavesShareOne) {
  std::vector<Bytes> palettes;
  for (size_t i = 1; i < tools::kStreamBlocks.size(); ++i) {
    const Bytes picture = Decode(Block(i), 0);
    // The song has no palette, so palettes[k] belongs to block k + 1, and the pair compared at the
    // end is blocks 2 and 3.
    palettes.emplace_back(picture.begin(), picture.begin() + gfx::kPaletteBytes);
    const char* name = tools::kStreamBlocks[i].name;
    // The bytes are added as ints, so the sum is 0 only when all three are.
    EXPECT_EQ(palettes.back()[0] + palettes.back()[1] + palettes.back()[2], 0) << name;
    for (uint8_t v : palettes.back()) ASSERT_LE(v, 63) << name;
  }
  EXPECT_EQ(palettes[1], palettes[2]) << "the wave pictures are both shown with the second's";
}

TEST_F(StoredStream, TheRibbonKeepsItsPictureWhereTheRibbonShowsIt) {
  const Bytes picture = Decode(Block(4), 0);
  const uint8_t* pixels = picture.data() + gfx::kPaletteBytes;
  // Counts non-zero colour indices in rows 141 to 199 and in columns 318 and 319, 19162 pixels in
  // all, whatever colour the palette gives them.
  size_t lit_outside = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if ((y > 140 || x > 317) && pixels[y * 320 + x]) ++lit_outside;
  EXPECT_EQ(lit_outside, 0u);
}

// The song block, read field by field from its bytes.
struct StoredEvent {
  int instrument, volume, note, octave, duration;
};

// The layout is a 103-byte header, 19 bytes an instrument, then for each track a two-byte length
// and its events: 103 + 3 * 19 + (2 + 820) + (2 + 1280) + (2 + 645) = 2911.
TEST_F(StoredStream, TheSongHasTheShapeOfTheShowsSong) {
  const Bytes song = Block(0);
  // Fatal, unlike most checks below, because the fixed offsets that follow index into these bytes.
  ASSERT_EQ(song.size(), 2911u);
  EXPECT_EQ(song[100], 3) << "instruments";
  EXPECT_EQ(song[101], 3) << "tracks";
  EXPECT_EQ(song[102], 54) << "tempo";
  const std::string title(song.begin() + 4, song.begin() + 36);
  const std::string composer(song.begin() + 36, song.begin() + 100);
  EXPECT_NE(title.find_first_not_of(' '), std::string::npos);
  EXPECT_NE(composer.find("vgashow"), std::string::npos) << composer;

  const struct {
    const char* name;
    Bytes registers;
  } instruments[] = {
      {"voxsynth", {0x41, 0x41, 0x4F, 0x00, 0xF1, 0xF2, 0x73, 0x74, 0x01, 0x00, 0x06}},
      {"elecvibe", {0x13, 0x91, 0x97, 0x80, 0x9A, 0x9B, 0x12, 0x11, 0x02, 0x00, 0x0E}},
      {"marimba ", {0x12, 0x11, 0x15, 0x80, 0xF0, 0xF0, 0x05, 0x03, 0x00, 0x00, 0x0A}},
  };
  // Runs on through instruments and tracks without being reset, so each part must move it by
  // exactly its own size.
  size_t at = 103;
  for (const auto& instrument : instruments) {
    EXPECT_EQ(std::string(song.begin() + at, song.begin() + at + 8), instrument.name);
    // The 8 name bytes, padded with spaces, are followed by 11 register bytes.
    EXPECT_EQ(Bytes(song.begin() + at + 8, song.begin() + at + 19), instrument.registers)
        << instrument.name;
    at += 19;
  }

  const struct {
    size_t bytes;
    int volume;
  } tracks[] = {{820, 61}, {1280, 63}, {645, 62}};
  std::set<int> notes, octaves, durations;
  for (int t = 0; t < 3; ++t) {
    const size_t length = song[at] * 256u + song[at + 1];
    at += 2;
    // Checked before the length drives the event loop, which keeps the reads inside the song.
    ASSERT_EQ(length, tracks[t].bytes) << "track " << t + 1;
    int ticks = 0;
    for (size_t e = 0; e < length; e += 5, at += 5) {
      // The third byte packs two values: 0x35 is note 5 in octave 3. The duration has its high
      // byte first.
      const StoredEvent event{song[at], song[at + 1], song[at + 2] & 0x0F, song[at + 2] >> 4,
                              song[at + 3] * 256 + song[at + 4]};
      // Instruments are numbered from 1, and each track keeps to its own.
      EXPECT_EQ(event.instrument, t + 1) << "track " << t + 1 << " event " << e / 5;
      EXPECT_EQ(event.volume, tracks[t].volume) << "track " << t + 1 << " event " << e / 5;
      ticks += event.duration;
      notes.insert(event.note);
      octaves.insert(event.octave);
      durations.insert(event.duration);
    }
    // The tracks have 164, 256 and 129 events, yet their durations must add up to the same total.
    EXPECT_EQ(ticks, 4608) << "track " << t + 1 << " loops with the others";
  }
  EXPECT_EQ(at, song.size());
  EXPECT_EQ(notes, (std::set<int>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13}));
  // A set is sorted, so its first and last elements are the lowest and highest values met.
  EXPECT_EQ(*octaves.begin(), 2);
  EXPECT_EQ(*octaves.rbegin(), 5);
  EXPECT_EQ(*durations.begin(), 12);
  EXPECT_EQ(*durations.rbegin(), 72);
}

}  // namespace
