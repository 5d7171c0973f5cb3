/*
 * Writes small pictures with the PNG writers into a scratch directory and compares what comes back
 * with what went in. Most tests read the file through support::ReadPng. The RGBA test walks the
 * chunks itself with BigEndian and zlib, so a mistake shared by the writer and that reader would
 * still show. The last test covers a path that cannot be opened.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "image/png_writer.h"
#include "tests/support/file_contents.h"
#include "tests/support/png_reading.h"
#include "tests/support/scratch_directory.h"

namespace {

TEST(WriteIndexedPng, KeepsThePixelsAndThePalette) {
  support::ScratchDirectory directory;
  std::vector<uint8_t> pixels(320 * 200);
  // 7 is odd, so any 256 pixels in a row take every palette index once, and neighbouring rows
  // differ because 320 is no multiple of 256.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 % 256);
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 5 % 256);
  const std::string path = directory.File("frame.png");
  ASSERT_TRUE(image::WriteIndexedPng(path, pixels.data(), 320, 200, palette.data(), true));

  const support::PngPicture png = support::ReadPng(path);
  EXPECT_EQ(png.width, 320u);
  EXPECT_EQ(png.height, 200u);
  EXPECT_EQ(png.color_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.pixels, pixels);
  ASSERT_EQ(png.palette.size(), 256u);
  for (int entry = 0; entry < 256; ++entry) {
    EXPECT_EQ(png.palette[entry].red, palette[entry * 3]) << entry;
    EXPECT_EQ(png.palette[entry].green, palette[entry * 3 + 1]) << entry;
    EXPECT_EQ(png.palette[entry].blue, palette[entry * 3 + 2]) << entry;
  }
  ASSERT_TRUE(png.has_phys);
  // The chunk counts pixels per unit of length, so narrower pixels give the larger number: x to y
  // is 6 to 5. A 320 by 200 picture then shows as 1600 to 1200, which is 4:3.
  EXPECT_EQ(png.phys_x * 5, png.phys_y * 6) << "pixels 5 wide to 6 tall";
}

TEST(WriteIndexedPng, WithoutTheAspectThereIsNoPhysChunk) {
  support::ScratchDirectory directory;
  const std::vector<uint8_t> pixels(4 * 2, 1), dac(768, 63);
  const std::string path = directory.File("small.png");
  ASSERT_TRUE(image::WriteIndexedPng(path, pixels.data(), 4, 2, dac.data(), false));
  EXPECT_FALSE(support::ReadPng(path).has_phys);
}

TEST(WriteRgbPng, KeepsTheColours) {
  support::ScratchDirectory directory;
  // The last pixel has three different values, so a swap of any two channels changes it.
  const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7};
  const std::string path = directory.File("rgb.png");
  ASSERT_TRUE(image::WriteRgbPng(path, rgb.data(), 2, 2));
  const support::PngPicture png = support::ReadPng(path);
  EXPECT_EQ(png.color_type, PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(png.pixels, rgb);
}

// Each byte passes through uint8_t first: where char is signed, 0x89 would otherwise widen to
// 0xFFFFFF89 and spoil the higher bytes. The caller must make sure that four bytes remain at the
// offset.
uint32_t BigEndian(const std::string& bytes, size_t at) {
  return uint32_t{static_cast<uint8_t>(bytes[at])} << 24 |
         uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 16 |
         uint32_t{static_cast<uint8_t>(bytes[at + 2])} << 8 | static_cast<uint8_t>(bytes[at + 3]);
}

// Checked with zlib alone, apart from the reader the other tests use: every chunk's CRC, and
// the picture data inflating to each row behind its filter byte, the stream's own check
// included. Noise does not compress: the deflated data is larger than the rows.
TEST(WriteRgbaPng, EveryChunkChecksAndTheDataInflatesToTheRowsEvenForNoise) {
  support::ScratchDirectory directory;
  const int width = 301, height = 77;
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  std::mt19937 noise(7);
  for (uint8_t& byte : rgba) byte = static_cast<uint8_t>(noise());
  const std::string path = directory.File("noise.png");
  ASSERT_TRUE(image::WriteRgbaPng(path, rgba.data(), width, height));

  const std::string file = support::ReadWholeFile(path);
  ASSERT_EQ(file.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  std::string idat, types;
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t length = BigEndian(file, at);
    // Checked before the type, data and CRC are read, since a wrong length would send crc32 past
    // the end of the string. The 12 bytes are length, type and CRC, four each.
    ASSERT_LE(at + 12 + length, file.size());
    const std::string type = file.substr(at + 4, 4);
    // The CRC covers the type and the data but not the length field, hence the start at + 4 and
    // the 4 + length bytes.
    const auto* checked = reinterpret_cast<const Bytef*>(file.data() + at + 4);
    EXPECT_EQ(crc32(0, checked, 4 + length), BigEndian(file, at + 8 + length)) << type;
    if (type == "IDAT") idat += file.substr(at + 8, length);
    types += type + " ";
    at += 12 + length;
  }
  EXPECT_EQ(types, "IHDR tEXt IDAT IEND ");
  // Each row is 301 * 4 + 1 = 1205 bytes, so 77 rows make 92785. The one spare byte lets a stream
  // that is a byte too long inflate and then fail the size check below.
  std::vector<uint8_t> rows(static_cast<size_t>(width * 4 + 1) * height + 1);
  uLongf inflated = rows.size();
  ASSERT_EQ(
      uncompress(rows.data(), &inflated, reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
      Z_OK);
  ASSERT_EQ(inflated, rows.size() - 1);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rows.data() + y * (width * 4 + 1);
    ASSERT_EQ(row[0], 0) << "filter of row " << y;
    ASSERT_EQ(std::memcmp(row + 1, rgba.data() + y * width * 4, width * 4), 0) << y;
  }
  EXPECT_EQ(support::ReadPng(path).color_type, PNG_COLOR_TYPE_RGBA);
}

TEST(WriteIndexedPng, AnUnwritablePathGivesFalse) {
  support::ScratchDirectory directory;
  const std::vector<uint8_t> pixels(4, 0), dac(768, 0);
  EXPECT_FALSE(image::WriteIndexedPng(directory.File("no/such/dir/x.png"), pixels.data(), 2, 2,
                                      dac.data(), true));
}

}  // namespace
